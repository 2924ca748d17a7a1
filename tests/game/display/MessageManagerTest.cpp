/*
 * Checks the message layer's toasts, notices and confirm box by moving time on in steps of 0.1 s
 * and reading what is shown. Toasts overlap, at most two at a time, whereas notices wait in a
 * queue and show singly. Further tests cover the layer's place above the dialogs, its life across
 * scene changes and after quitting, and its behaviour when no templates can be found.
 */
#include "FrameworkFixture.h"

#include "engine/scene/ObjectTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/display/DialogManager.h"
#include "game/display/MessageManager.h"

using namespace Vornhal;

namespace {

class MessageManagerTest : public framework_testing::FrameworkTest {
protected:
    MessageManager& Messages()
    {
        MessageManager* messages = MessageManager::Instance();
        EXPECT_NE(messages, nullptr);
        return *messages;
    }
    // The group opacity of the toast showing `text`; -1 when none shows it.
    float Opacity(const std::string& text)
    {
        engine::GameObject* panel = Messages().Object().FindChild("messagePanel");
        // A destroyed toast can remain a child until a later frame, so those being destroyed are
        // passed over. The panel has to exist, which rules out calls after the game has quit.
        for (std::size_t i = 0; i < panel->ChildCount(); ++i) {
            engine::GameObject& toast = panel->Child(i);
            const auto* label = toast.GetComponentInChildren<engine::Label>(true);
            if (!toast.IsDestroying() && label != nullptr && label->Text() == text)
                return toast.GetComponentInChildren<engine::CanvasGroup>(true)->Opacity();
        }
        return -1.f;
    }
    // Frames of 0.1 s, so counts land on round numbers.
    void Seconds(double s) { Frames(static_cast<int>(s * 10 + 0.5), 0.1); }
};

using Texts = std::vector<std::string>;

TEST_F(MessageManagerTest, AToastLivesOneAndAHalfSecondsAndFadesOverItsLastHalf)
{
    Messages().PopMessage("Coins are not enought!");
    EXPECT_EQ(Messages().ToastTexts(), (Texts{"Coins are not enought!"}));
    Seconds(0.9);
    EXPECT_FLOAT_EQ(Opacity("Coins are not enought!"), 1.f);
    Seconds(0.3); // 0.3 s left
    EXPECT_NEAR(Opacity("Coins are not enought!"), 0.6f, 1e-4);
    Seconds(0.3);
    EXPECT_TRUE(Messages().ToastTexts().empty());
    // ToastTexts drops the toast at once, but its object leaves the panel only after another
    // frame.
    Frames(1);
    EXPECT_EQ(Messages().Object().FindChild("messagePanel")->ChildCount(), 0u);
}

TEST_F(MessageManagerTest, AThirdToastDestroysTheFirstWhileTheSecondFadesOutOnItsRemainingTime)
{
    Messages().PopMessage("one");
    Seconds(0.5);
    Messages().PopMessage("two");
    Seconds(0.5);
    EXPECT_EQ(Messages().ToastTexts(), (Texts{"one", "two"}));
    EXPECT_NEAR(Messages().LastCount(), 0.5f, 1e-4);
    Messages().PopMessage("three");
    EXPECT_EQ(Messages().ToastTexts(), (Texts{"two", "three"}));
    EXPECT_NEAR(Messages().LastCount(), 1.0f, 1e-4) << "the second keeps its own remaining life";
    Seconds(0.7);
    EXPECT_NEAR(Opacity("two"), 0.6f, 1e-4);
    Seconds(0.3);
    EXPECT_EQ(Messages().ToastTexts(), (Texts{"three"}));
    EXPECT_FLOAT_EQ(Messages().LastCount(), -1.f);
    Seconds(0.5);
    EXPECT_EQ(Messages().ToastTexts(), Texts{});
}

// The changes fall at 2, 4 and 6 s, and the checks at 1.9, 2.1, 4.1 and 6.1 s keep clear of those
// edges. The queue holds 2 because the showing notice has already left it. "d" then shows that an
// emptied queue starts again.
TEST_F(MessageManagerTest, NoticesQueueAndShowTwoSecondsEachInOrder)
{
    Messages().PopNotice("a");
    Messages().PopNotice("b");
    Messages().PopNotice("c");
    EXPECT_EQ(Messages().NoticeText(), "a");
    EXPECT_EQ(Messages().NoticeQueue().size(), 2u);
    Seconds(1.9);
    EXPECT_EQ(Messages().NoticeText(), "a");
    Seconds(0.2);
    EXPECT_EQ(Messages().NoticeText(), "b");
    Seconds(2.0);
    EXPECT_EQ(Messages().NoticeText(), "c");
    Seconds(2.0);
    EXPECT_EQ(Messages().NoticeText(), std::nullopt);
    Messages().PopNotice("d");
    Seconds(1.0);
    EXPECT_EQ(Messages().NoticeText(), "d");
}

TEST_F(MessageManagerTest, TheConfirmBoxRunsItsActionOnlyOnConfirm)
{
    int runs = 0;
    Messages().PopConfirm("Leave the game?", "Leave", [&runs] { ++runs; });
    EXPECT_EQ(Messages().ConfirmText(), "Leave the game?");
    // The reference is kept across both requests, so the box must be hidden and reused, not
    // rebuilt.
    engine::GameObject& panel = *Messages().Object().FindChild("confirmPanel/Panel");
    EXPECT_EQ(panel.FindChild("buttonConfirm/Face/textButtonConfirm")->GetComponent<engine::Label>()->Text(), "Leave");
    panel.FindChild("buttonClose")->GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(Messages().ConfirmShowing());
    EXPECT_EQ(runs, 0);
    Messages().PopConfirm("Leave the game?", "Leave", [&runs] { ++runs; });
    panel.FindChild("buttonConfirm")->GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(Messages().ConfirmShowing());
    EXPECT_EQ(runs, 1);
}

// The last root is the one drawn on top, so the layer must still be last after a dialog pops and
// after a scene loads. The same pointer proves it was kept, unlike the dialog manager, which goes
// with its scene.
TEST_F(MessageManagerTest, TheLayerStaysAboveDialogsAndSurvivesSceneChanges)
{
    MessageManager* messages = &Messages();
    DialogManager::Instance()->PopDialog(DialogID::Shop);
    Frames(1);
    engine::ObjectTree& tree = app->Objects();
    EXPECT_EQ(&tree.Root(tree.RootCount() - 1), &messages->Object());
    app->Scenes().LoadScene("Gallery");
    Frames(1);
    EXPECT_EQ(MessageManager::Instance(), messages);
    EXPECT_EQ(&tree.Root(tree.RootCount() - 1), &messages->Object());
}

TEST_F(MessageManagerTest, OnceTheGameQuitsNothingIsShownAnyMore)
{
    MessageManager& messages = Messages();
    // Quitting destroys the panel while the manager itself still lives, so late requests reach a
    // valid object and must show nothing. After Close the reference is dead, and only Find is
    // used.
    app->Quit();
    EXPECT_TRUE(messages.PanelDestroyed());
    messages.PopMessage("late");
    messages.PopNotice("late");
    messages.PopConfirm("late", "OK", [] {});
    EXPECT_TRUE(messages.ToastTexts().empty());
    EXPECT_EQ(messages.NoticeText(), std::nullopt);
    EXPECT_FALSE(messages.ConfirmShowing());
    app.Close();
    EXPECT_EQ(MessageManager::Find(), nullptr);
}

} // namespace

namespace {

// Uses no fixture, because the shipped assets must be absent: the empty folder is the sole root. A
// toast's text is still recorded, and a dialog request is kept with its id although the pop
// returns null.
TEST(MessageLayerWithoutTemplatesTest, TheGameGoesOnAndTheRequestsAreKept)
{
    testing_support::AssetFolder empty;
    engine::ApplicationParts parts;
    parts.assetRoots = {empty.Root()};
    game_testing::GameApp app(std::move(parts));
    ASSERT_NE(MessageManager::Instance(), nullptr);
    MessageManager::Instance()->PopMessage("Coins are not enought!");
    MessageManager::Instance()->PopNotice("ignored without a banner");
    EXPECT_EQ(MessageManager::Instance()->Messages(), (std::vector<std::string>{"Coins are not enought!"}));
    ASSERT_NE(DialogManager::Instance(), nullptr);
    EXPECT_EQ(DialogManager::Instance()->PopDialog(DialogID::Reward, {Vornhal::MoneyType::Coin}), nullptr);
    ASSERT_EQ(DialogManager::Instance()->Requests().size(), 1u);
    EXPECT_EQ(DialogManager::Instance()->Requests()[0].first, DialogID::Reward);
    // Two frames run to show that updating without panels or templates works too.
    app.Frames(2);
}

} // namespace
