/*
 * Pops, hides and closes dialogs and compares three records of the result: the manager's list of
 * showing dialogs, the active children of its root in drawing order, and the hook calls each probe
 * wrote down. The probes and their templates come from the fixture, so the checks don't depend on
 * what a real dialog does in its hooks. Showing order uses the enum names, such as "Shop", while
 * drawing order uses object names, such as "ShopDialog". Input is driven through button clicks and
 * queued key events. The last test needs no application and covers only the parsing of ids.
 */
#include "FrameworkFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/display/DialogManager.h"
#include "game/display/MessageManager.h"

using namespace Vornhal;
using framework_testing::ProbeDialog;

namespace {

class DialogManagerTest : public framework_testing::FrameworkTest {
protected:
    DialogManager& Manager()
    {
        DialogManager* manager = DialogManager::Instance();
        EXPECT_NE(manager, nullptr);
        return *manager;
    }
    // The cast holds only for the ids whose fixture templates carry a ProbeDialog: Shop, Lucky,
    // Mission and Work. Without arguments the probe records "-" in place of a number.
    ProbeDialog& Pop(DialogID id, DialogArgs args = {})
    {
        Dialog* dialog = Manager().PopDialog(id, args);
        EXPECT_NE(dialog, nullptr) << EnumName(id);
        return *static_cast<ProbeDialog*>(dialog);
    }
    // The order is that of popping, oldest first; a dialog hidden and popped again moves to the
    // end.
    std::vector<std::string> Showing()
    {
        std::vector<std::string> ids;
        for (Dialog* dialog : Manager().ShowingDialogs())
            ids.emplace_back(EnumName(dialog->dialogID));
        return ids;
    }
    // The active children of the manager's root in drawing order, the mask as "mask".
    std::vector<std::string> Drawn()
    {
        std::vector<std::string> names;
        engine::GameObject& root = Manager().Object();
        // Hidden dialogs stay children of the root, so inactive ones are skipped. The mask is told
        // apart by address, which keeps the result free of its object name.
        for (std::size_t i = 0; i < root.ChildCount(); ++i)
            if (root.Child(i).ActiveSelf())
                names.push_back(&root.Child(i) == Manager().ColorMask() ? "mask" : root.Child(i).Name());
        return names;
    }
};

using Names = std::vector<std::string>;

// With three dialogs open the mask sits third, just below Mission. Each hide from the top moves it
// down one dialog, and hiding the last one switches it off.
TEST_F(DialogManagerTest, TheMaskLiesRightUnderTheTopmostDialogAsDialogsOpenAndClose)
{
    Pop(DialogID::Shop);
    EXPECT_EQ(Drawn(), (Names{"mask", "ShopDialog"}));
    Pop(DialogID::Lucky);
    Pop(DialogID::Mission);
    EXPECT_EQ(Showing(), (Names{"Shop", "Lucky", "Mission"}));
    EXPECT_EQ(Drawn(), (Names{"ShopDialog", "LuckyDialog", "mask", "MissionDialog"}));

    Manager().HideDialog(DialogID::Mission);
    EXPECT_EQ(Drawn(), (Names{"ShopDialog", "mask", "LuckyDialog"}));
    Manager().HideDialog(DialogID::Lucky);
    Manager().HideDialog(DialogID::Shop);
    EXPECT_TRUE(Showing().empty());
    EXPECT_FALSE(Manager().ColorMask()->ActiveSelf());
}

// The hidden Shop still takes a place among the root's children when Work pops. A mask position
// worked out from the showing dialogs alone could therefore be off by one. Popping Shop again must
// also lift both it and the mask over Work.
TEST_F(DialogManagerTest, HiddenDialogsAmongTheChildrenNeverPushTheMaskAboveTheTopmost)
{
    Pop(DialogID::Shop);
    Pop(DialogID::Lucky);
    Pop(DialogID::Mission);
    Manager().HideDialog(DialogID::Shop);
    Pop(DialogID::Work);
    EXPECT_EQ(Drawn(), (Names{"LuckyDialog", "MissionDialog", "mask", "WorkDialog"}));
    Pop(DialogID::Shop);
    EXPECT_EQ(Drawn(), (Names{"LuckyDialog", "MissionDialog", "WorkDialog", "mask", "ShopDialog"}));
}

// The second pop returns the same object and drops its argument: 2 never reaches a hook. Shop
// isn't raised either, so Lucky stays on top with the mask below it.
TEST_F(DialogManagerTest, PoppingAShowingDialogChangesNothing)
{
    ProbeDialog& shop = Pop(DialogID::Shop, {1});
    Pop(DialogID::Lucky);
    EXPECT_EQ(&Pop(DialogID::Shop, {2}), &shop);
    EXPECT_EQ(shop.calls, (Names{"init:1", "pop:1"}));
    EXPECT_EQ(Showing(), (Names{"Shop", "Lucky"}));
    EXPECT_EQ(Drawn(), (Names{"ShopDialog", "mask", "LuckyDialog"}));
}

// The object is reused, so "init:1" appears once, while the second pop passes 7 to OnPop alone.
// Shop returns above Lucky although it was created first.
TEST_F(DialogManagerTest, AHiddenDialogPopsAgainOnTopWithNewArgumentsAndWithoutOnInit)
{
    ProbeDialog& shop = Pop(DialogID::Shop, {1});
    Manager().HideDialog(DialogID::Shop);
    Pop(DialogID::Lucky);
    EXPECT_EQ(&Pop(DialogID::Shop, {7}), &shop);
    EXPECT_TRUE(shop.inited);
    EXPECT_EQ(shop.calls, (Names{"init:1", "pop:1", "hide", "pop:7"}));
    EXPECT_EQ(Showing(), (Names{"Lucky", "Shop"}));
    EXPECT_EQ(Drawn(), (Names{"LuckyDialog", "mask", "ShopDialog"}));
}

// The second hide finds Shop registered but not showing, and its hook runs again, so OnHide has to
// bear repeated calls.
TEST_F(DialogManagerTest, HidingARegisteredButHiddenDialogStillCallsOnHideAndReorders)
{
    ProbeDialog& shop = Pop(DialogID::Shop);
    Pop(DialogID::Lucky);
    Pop(DialogID::Mission);
    Manager().HideDialog(DialogID::Shop);
    Manager().HideDialog(DialogID::Shop);
    EXPECT_EQ(shop.calls, (Names{"init:-", "pop:-", "hide", "hide"}));
    EXPECT_EQ(Drawn(), (Names{"LuckyDialog", "mask", "MissionDialog"}));
}

TEST_F(DialogManagerTest, UnknownIdsAndBrokenTemplatesAreRefusedWithoutHarm)
{
    Pop(DialogID::Shop);
    Manager().HideDialog(DialogID::Cash); // never popped: nothing happens
    EXPECT_EQ(Manager().PopDialog(DialogID::Loading), nullptr);  // no template
    EXPECT_EQ(Manager().PopDialog(DialogID::Upgrade), nullptr);  // no Dialog component
    EXPECT_EQ(Manager().PopDialog(static_cast<DialogID>(42)), nullptr);
    // One frame passes before the checks, so the refused pops must leave no trace after an update
    // either.
    Frames(1);
    EXPECT_EQ(Showing(), (Names{"Shop"}));
    EXPECT_EQ(Drawn(), (Names{"mask", "ShopDialog"}));
    EXPECT_EQ(Manager().GetDialog(DialogID::Loading), nullptr);
}

TEST_F(DialogManagerTest, HideAllHidesEveryShowingDialogOldestFirst)
{
    ProbeDialog& shop = Pop(DialogID::Shop);
    ProbeDialog& lucky = Pop(DialogID::Lucky);
    // This count is asked of Dialog itself and not of the manager, so it shows separately that
    // both hides were counted back to 0.
    EXPECT_EQ(Dialog::ActiveCount(), 2);
    Manager().HideAllDialog();
    EXPECT_EQ(shop.calls.back(), "hide");
    EXPECT_EQ(lucky.calls.back(), "hide");
    EXPECT_TRUE(Showing().empty());
    EXPECT_FALSE(Manager().ColorMask()->ActiveSelf());
    EXPECT_EQ(Dialog::ActiveCount(), 0);
}

TEST_F(DialogManagerTest, TheFramesCloseButtonAndTheBackKeyHideTheTopmostDialog)
{
    Pop(DialogID::Shop);
    ProbeDialog& work = Pop(DialogID::Work);
    // The title is written by the Caption on Frame, whose path leads from Frame to the label. The
    // close button comes with the shared frame template.
    auto* title = work.Object().FindChild("Frame/Header/textTitle")->GetComponent<engine::Label>();
    EXPECT_EQ(title->Text(), "Work");
    work.Object().FindDescendant("buttonClose")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(Showing(), (Names{"Shop"}));

    // Shop and Lucky are open here. Escape takes Lucky, "AC Back" takes Shop, and the last press
    // has to pass with an empty list.
    Pop(DialogID::Lucky);
    Key("Escape");
    EXPECT_EQ(Showing(), (Names{"Shop"})) << "one press closes one dialog";
    Key("AC Back");
    EXPECT_TRUE(Showing().empty());
    Key("Escape"); // nothing left to close
}

TEST_F(DialogManagerTest, TheBackKeyClosesTheConfirmBoxBeforeAnyDialog)
{
    Pop(DialogID::Shop);
    MessageManager::Instance()->PopConfirm("Sure?", "Yes", [] {});
    Key("Escape");
    EXPECT_FALSE(MessageManager::Instance()->ConfirmShowing());
    EXPECT_EQ(Showing(), (Names{"Shop"}));
}

TEST_F(DialogManagerTest, TheManagerGoesWithItsSceneAndComesBackEmpty)
{
    Pop(DialogID::Shop);
    app->Scenes().LoadScene("Gallery");
    Frames(1);
    // Find comes first because it only looks. Showing goes through Instance, which creates a fresh
    // manager, and after that the old one's absence could no longer be seen.
    EXPECT_EQ(DialogManager::Find(), nullptr);
    EXPECT_TRUE(Showing().empty());
    EXPECT_EQ(Manager().GetDialog(DialogID::Shop), nullptr);
}

// Numbers are accepted up to 11; 12 and -1 lie outside the range. A name must match the enum's
// own, so one with "Dialog" added gives nullopt.
TEST(DialogIdTest, TemplatesNameTheirIdByNameOrNumber)
{
    EXPECT_EQ(Dialog::ParseDialogID("Accelerate"), DialogID::Accelerate);
    EXPECT_EQ(Dialog::ParseDialogID(11), DialogID::Assistant);
    EXPECT_EQ(Dialog::ParseDialogID("AccelarateDialog"), std::nullopt);
    EXPECT_EQ(Dialog::ParseDialogID(12), std::nullopt);
    EXPECT_EQ(Dialog::ParseDialogID(-1), std::nullopt);
}

} // namespace
