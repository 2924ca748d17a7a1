/*
 * Checks the main screen as a player meets it: the wallet, the bottom bar, the entries at the top,
 * the notices, the settings panel and the red tags. A test sets configuration or backend switches
 * first, opens the scene, then changes a service or taps a node and reads labels, active flags and
 * showing dialogs. Some changes reach the screen at once through a notice, others wait for a timer
 * in the scene, so the frames run between an action and its check are part of what is tested. The
 * name-masking test needs no game and calls the function directly.
 */
#include "MainSceneFixture.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "game/board/PlayService.h"
#include "game/foundation/NoticeEvent.h"
#include "game/foundation/NotificationCenter.h"
#include "game/backend/UmengManager.h"
#include "game/services/AssistantServices.h"
#include "game/services/AudioManager.h"
#include "game/services/MainService.h"
#include "game/services/MissionService.h"
#include "game/services/ItemService.h"
#include "game/services/PlayerService.h"
#include "game/ui/main/SettingsPanel.h"

#include <algorithm>
#include <cmath>

using namespace Vornhal;
using main_testing::Names;

namespace {

class MainSceneTest : public main_testing::MainSceneTest {};

TEST_F(MainSceneTest, TheWalletShowsWholeCoinsDiamondsAndTheirCashValue)
{
    // At 1000 diamonds to the dollar, 1500 diamonds are worth $1.500.
    Config({{"MoneyToDiamondRate", 1000}});
    Open();
    ItemService::Instance()->SetCoins(1234567.9);
    EXPECT_EQ(Text("Canvas/TopBar/CoinPill/coinAmount"), "1.2M");
    EXPECT_EQ(Text("Canvas/settingsPanel/Panel/Stats/coinAmountPlay"), "1.2M");
    EXPECT_TRUE(Node("Canvas/TopBar/CoinPill/Icon").GetComponent<engine::Animator>()->IsPlaying()) << "the coin pulses";

    // Counts are cut while cash is rounded to three decimals: 999999 shows as 999.9K, not 1000.0K,
    // and 999.99 shows as 999 although its value of 0.99999 becomes $1.000.
    const struct {
        double diamonds;
        const char* shown;
        const char* cash;
    } cases[] = {{1500, "1.5K", "$1.500"},          {12.5, "12", "$0.013"},
                 {0, "0", "$0.000"},                {999999, "999.9K", "$999.999"},
                 {15905.535233, "15.9K", "$15.906"}, {999.99, "999", "$1.000"}};
    for (const auto& c : cases) {
        ItemService::Instance()->SetDiamonds(c.diamonds);
        // The notice is sent by hand and no frame runs before the checks, so the labels must
        // change inside the call.
        NotificationCenter::Instance()->Emit(NoticeEvent::DiamondUpdate);
        EXPECT_EQ(Text("Canvas/TopBar/toggleCash/On/diamondAmount"), c.shown);
        EXPECT_EQ(Text("Canvas/TopBar/toggleCash/Off/diamondAmountOff"), c.shown);
        EXPECT_EQ(Text("Canvas/TopBar/toggleCash/On/Cash/moneyAmount"), c.cash);
    }
    ItemService::Instance()->SetCoins(1e30); // far beyond 64 bits: held at the largest
    // The largest signed 64-bit number is about 9.22e18, so "bb" stands for units of 1e18 and the
    // second decimal is cut.
    EXPECT_EQ(Text("Canvas/TopBar/CoinPill/coinAmount"), "9.2bb");
}

TEST_F(MainSceneTest, FourTogglesOffAndOneOnFillTheBarAndTheOnOneDrawsOnTop)
{
    MainScene& scene = Open();
    // An on toggle is 200/118 times as wide as an off one, and four off plus one on must fill 720.
    // That gives about 126.43 for off and 214.29 for on, since 4 * 126.43 + 214.29 is 720.
    const float r = 200.f / 118.f;
    EXPECT_NEAR(scene.RealWidths().off, 720.f / (r + 4), 1e-3);
    EXPECT_NEAR(scene.RealWidths().on, r * 720.f / (r + 4), 1e-3);

    // Walks the bar from left to right and adds up the widths, so a gap or an overlap shows as a
    // wrong x at the next toggle. The names are in screen order, which must hold whatever the
    // sibling order is.
    const auto check = [&](const std::string& onName) {
        float x = 0;
        for (const char* name : {"ToggleLucky", "ToggleMission", "ToggleAccelerate", "ToggleWork", "ToggleShop"}) {
            engine::GameObject& toggle = Node(std::string("Canvas/BottomBar/Toggles/") + name);
            const engine::Rect rect = toggle.Transform().WorldRect();
            const bool on = name == onName;
            EXPECT_NEAR(rect.x, x, 1e-3) << name;
            EXPECT_NEAR(rect.width, on ? scene.RealWidths().on : scene.RealWidths().off, 1e-3) << name;
            EXPECT_NEAR(toggle.FindChild(on ? "On" : "Off")->Transform().RectSize().x, rect.width, 1e-3) << name;
            if (on) {
                // Later siblings draw over earlier ones, so the last of the five indexes, 4, puts
                // the on toggle on top.
                EXPECT_EQ(toggle.SiblingIndex(), 4) << name;
            }
            x += rect.width;
        }
        EXPECT_NEAR(x, 720.f, 1e-3);
    };
    // The shop toggle is the one that is on when the scene opens.
    check("ToggleShop");
    Tap("Canvas/BottomBar/Toggles/ToggleLucky/Off");
    // One more frame runs before the widths and positions are measured again.
    Frames(1);
    check("ToggleLucky");
    EXPECT_EQ(Showing(), (Names{"Lucky"}));
    // Lucky was first and has moved to the end, so Mission drops from index 1 to 0 while its place
    // on the screen stays second.
    EXPECT_EQ(Node("Canvas/BottomBar/Toggles/ToggleMission").SiblingIndex(), 0);
}

TEST_F(MainSceneTest, EachToggleOpensItsDialogAndATapOnTheOnToggleOpensItAgain)
{
    Open();
    // Lucky comes last so that it is the on toggle for the tap after the loop. Shop is on at the
    // start, but the earlier cases have switched it off by its turn, so its Off node can be
    // tapped.
    const struct {
        const char* toggle;
        const char* dialog;
    } cases[] = {{"ToggleMission", "Mission"}, {"ToggleAccelerate", "Accelerate"}, {"ToggleWork", "Work"},
                 {"ToggleShop", "Shop"}, {"ToggleLucky", "Lucky"}};
    for (const auto& c : cases) {
        Tap(std::string("Canvas/BottomBar/Toggles/") + c.toggle + "/Off");
        EXPECT_EQ(Showing(), (Names{c.dialog})) << c.toggle;
        // An open dialog would take the next tap with its mask and would also appear in the next
        // list.
        DialogManager::Instance()->HideAllDialog();
    }
    Tap("Canvas/BottomBar/Toggles/ToggleLucky/On"); // the on toggle: the wheel again
    EXPECT_EQ(Showing(), (Names{"Lucky"}));
}

TEST_F(MainSceneTest, TheSpeedUpToggleOpensNothingWhileASpeedUpRuns)
{
    Open();
    // The speed-up must be running before the tap. The toggle still switches on, and just its
    // dialog is held back.
    PlayService::Instance()->RunAcceleration(120);
    Tap("Canvas/BottomBar/Toggles/ToggleAccelerate/Off");
    EXPECT_TRUE(BarToggle("ToggleAccelerate").IsOn());
    EXPECT_TRUE(Showing().empty());
}

TEST_F(MainSceneTest, CashAndInviteOpenOnlyWithTheEntrySwitchAndACertifiedLogin)
{
    const struct {
        bool entry, certified, opens;
    } cases[] = {{false, false, false}, {false, true, false}, {true, false, false}, {true, true, true}};
    for (const auto& c : cases) {
        // The switches are set before the scene opens, as the entries are read right after the
        // start. The four cases cover both switches, and one alone must not be enough.
        Backend().EntrySwitch = c.entry;
        Backend().LoginCertify = c.certified;
        MainScene& scene = Open();
        // Entries that would lead nowhere stay hidden: both the switch and the login are needed.
        EXPECT_EQ(Node("Canvas/TopBar/buttonInvite").ActiveSelf(), c.opens);
        EXPECT_EQ(Node("Canvas/TopBar/toggleCash").GetComponent<engine::Toggle>()->IsOn(), c.opens);
        // The handlers are called directly as well, because a hidden entry cannot be tapped and
        // must still refuse to open anything.
        scene.OnClickCash();
        scene.OnClickInvite();
        // A reference, so the request made by the tap below can be read through it too.
        const auto& requests = DialogManager::Instance()->Requests();
        if (c.opens) {
            DialogManager::Instance()->HideAllDialog(); // the mask would take the tap
            Tap("Canvas/TopBar/toggleCash/On/buttonCash");
            ASSERT_GE(requests.size(), 3u);
            for (std::size_t i = 0; i < 3; ++i) {
                EXPECT_EQ(requests[i].first, DialogID::Cash);
                // Invite opens the same Cash dialog with a different first argument. The requests
                // are the cash call with 0, the invite call with 1 and the tap on the cash button
                // with 0.
                EXPECT_EQ(*DialogArg<std::int32_t>(requests[i].second, 0), i == 1 ? 1 : 0);
            }
        } else {
            EXPECT_TRUE(requests.empty()) << c.entry << c.certified;
        }
    }
}

TEST_F(MainSceneTest, TheOfflineDialogOpensAtStartOnlyForEarningsAfterTheTutorial)
{
    const struct {
        bool guidePassed;
        std::int64_t earn;
        bool opens;
    } cases[] = {{false, 500, false}, {true, 0, false}, {true, 500, true}}; // the tutorial stays passed
    Backend().EntrySwitch = true;
    Backend().LoginCertify = true;
    for (const auto& c : cases) {
        // The steps of Open are written out here because the player's state has to be set after
        // the services load and before the scene starts and looks at it.
        LoadingManager::Instance()->Load();
        PlayerService& player = *PlayerService::Instance();
        if (c.guidePassed) {
            player.SetLevel(2);
            player.CompletedGuideTrack();
        }
        // Written in each case, zero included, so that no earnings carry over from the case
        // before.
        player.mOfflineEarn = c.earn;
        app->Scenes().LoadScene("Main");
        Frames(2);
        EXPECT_EQ(Showing(), c.opens ? Names{"Offline"} : Names{});
        // With both backend switches on, the cash guide depends on the tutorial alone and not on
        // the earnings.
        EXPECT_EQ(Node("Canvas/TopBar/cashGuide").ActiveSelf(), c.guidePassed);
    }
}

TEST_F(MainSceneTest, TheCashGuideShowsWhenTheTutorialEnds)
{
    Backend().EntrySwitch = true;
    Backend().LoginCertify = true;
    Open();
    EXPECT_FALSE(Node("Canvas/TopBar/cashGuide").ActiveSelf());
    PlayerService::Instance()->SetLevel(2);
    PlayerService::Instance()->CompletedGuideTrack();
    // No frame runs after the tutorial is completed, so the guide has to appear within that call
    // and not at a later check.
    EXPECT_TRUE(Node("Canvas/TopBar/cashGuide").ActiveSelf());
}

TEST_F(MainSceneTest, ExchangeNoticesComeEveryFifteenSecondsWithAMaskedName)
{
    // With these products the notice has something to name. The choice between them is left open,
    // so the test accepts either.
    Backend().mProductNames = {"Amazon $10", "PayPal $5"};
    MainScene& scene = Open();
    Seconds(14.8);
    EXPECT_EQ(MessageManager::Instance()->NoticeText(), std::nullopt);
    // This brings the waited time to 15.1 seconds, just past the interval, after 14.8 seconds had
    // shown nothing.
    Seconds(0.3);
    const auto notice = MessageManager::Instance()->NoticeText();
    ASSERT_TRUE(notice.has_value());
    const std::string words = " cashed out ";
    const auto at = notice->find(words);
    ASSERT_NE(at, std::string::npos) << *notice;
    const std::string name = notice->substr(0, at);
    const std::string product = notice->substr(at + words.size());
    EXPECT_TRUE(product == "Amazon $10" || product == "PayPal $5") << product;
    ASSERT_GT(name.size(), 4u);
    // The first character that is not a star must be the fourth from the end, so all before it is
    // masked and the last four are readable.
    EXPECT_EQ(name.find_first_not_of('*'), name.size() - 4) << name;

    Backend().mProductNames.clear();
    // The old notice is taken down first, otherwise it could be mistaken for a new one after the
    // next interval.
    MessageManager::Instance()->HideNotice();
    Seconds(15.1);
    EXPECT_EQ(MessageManager::Instance()->NoticeText(), std::nullopt);
    // A value near 14.8 means the countdown ran out and began again within the 15.1 seconds,
    // although there was no product to announce.
    EXPECT_NEAR(scene.NoticeTimer(), 14.8, 0.05) << "the timer restarts all the same";
}

TEST(MaskNameTest, KeepsExactlyTheLastFourCharacters)
{
    // Characters are counted, not bytes: "Zoë Ng" has six, so two stars, though its UTF-8 form has
    // seven bytes. Spaces count as well, so "Jo Li" becomes "*o Li". Names of four characters or
    // fewer come back unchanged, the empty one included.
    const struct {
        const char* name;
        const char* masked;
    } cases[] = {{"Ann Lee", "*** Lee"}, {"Mia Wong", "****Wong"}, {"Jo Li", "*o Li"}, {"Li", "Li"}, {"Zoë Ng", "**ë Ng"},
                 {"", ""}, {"王小明明明", "*小明明明"}};
    for (const auto& c : cases)
        EXPECT_EQ(MainScene::MaskName(c.name), c.masked) << c.name;
}

TEST_F(MainSceneTest, InTestModeTheUpgradeButtonRaisesTheLevelWithAToast)
{
    Config({{"_isTest", true}});
    Open();
    ASSERT_TRUE(Node("Canvas/testRoot").ActiveSelf());
    int levelUpdates = 0;
    // The handler's lambda captures nothing, so it reaches the local count through a static
    // pointer, which must be set before the handler can run.
    static int* counter = nullptr;
    counter = &levelUpdates;
    NotificationCenter::Instance()->On(NoticeEvent::LevelUpdate, NoticeHandler([](const NoticeArgs&) { ++*counter; }));
    Tap("Canvas/testRoot/buttonUpgrade");
    EXPECT_EQ(PlayerService::Instance()->Level(), 2);
    EXPECT_EQ(levelUpdates, 1);
    EXPECT_EQ(MessageManager::Instance()->ToastTexts(), (Names{"Level 2"}));
}

TEST_F(MainSceneTest, OutsideTestModeTheTestControlsStayHidden)
{
    Open();
    EXPECT_FALSE(Node("Canvas/testRoot").ActiveSelf());
}

TEST_F(MainSceneTest, TheSettingsPanelSwitchesSoundAndClosesByButtonOrBackKey)
{
    Open();
    // The panel is opened by a tap and not by a call, so the button's wiring is covered as well.
    Tap("Canvas/TopBar/buttonSettings");
    auto& panel = *Node("Canvas/settingsPanel").GetComponent<SettingsPanel>();
    ASSERT_TRUE(panel.IsOpen());
    EXPECT_EQ(Text("Canvas/settingsPanel/Panel/Footer/textVersion"), std::string("Version ") + PARKFUSE_VERSION);
    EXPECT_EQ(Text("Canvas/settingsPanel/Panel/Folder/textDataFolder"), app->Prefs().File().parent_path().string());
    Tap("Canvas/settingsPanel/Panel/Music/toggleMusic");
    EXPECT_FALSE(AudioManager::Instance()->IsBgmOn());
    // The switch must reach the stored preferences and not just the running audio, because the
    // panel is opened again below and shows what was stored.
    EXPECT_EQ(app->Prefs().Get("bgm_toggle"), "0");
    Tap("Canvas/settingsPanel/Panel/Sound/toggleSound");
    EXPECT_FALSE(AudioManager::Instance()->IsSFXOn());

    // Puts a dialog over the open panel, so that the back key has two things it could close. One
    // press must close just the topmost.
    DialogManager::Instance()->PopDialog(DialogID::Shop);
    Key("Escape");
    EXPECT_TRUE(Showing().empty()) << "the dialog above goes first";
    EXPECT_TRUE(panel.IsOpen());
    Key("Escape");
    EXPECT_FALSE(panel.IsOpen());

    Tap("Canvas/TopBar/buttonSettings");
    EXPECT_FALSE(Node("Canvas/settingsPanel/Panel/Music/toggleMusic").GetComponent<engine::Toggle>()->IsOn())
        << "the switch shows the stored state";
    Tap("Canvas/settingsPanel/Panel/buttonClose");
    EXPECT_FALSE(panel.IsOpen());
}

// The tag may not have been created under its anchor yet, so a missing child counts as not shown.
bool TagShown(engine::GameObject& anchor)
{
    engine::GameObject* tag = anchor.FindChild("Red Tag");
    return tag != nullptr && tag->ActiveSelf();
}

TEST_F(MainSceneTest, TheWheelsTagFollowsItsFreeSpinsAndTheAssistantsItsUnlock)
{
    Open();
    engine::GameObject& lucky = Node("Canvas/BottomBar/Toggles/ToggleLucky/luckyTag");
    EXPECT_TRUE(MainService::Instance()->HasFreeLuckyTimes());
    EXPECT_TRUE(TagShown(lucky)) << "a fresh day has free spins";
    while (MainService::Instance()->HasFreeLuckyTimes())
        ASSERT_NE(MainService::Instance()->StartLottery(LotteryType::Free), nullptr);
    EXPECT_FALSE(TagShown(lucky)) << "the spin's notice refreshes it at once";

    engine::GameObject& assistant = Node("Canvas/TopBar/buttonAssistant/assistantTag");
    auto* button = Node("Canvas/TopBar/buttonAssistant").GetComponent<engine::Button>();
    EXPECT_FALSE(TagShown(assistant));
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(Text("Canvas/TopBar/buttonAssistant/assistantTitle"), "Assistant");
    // Level 3 unlocks the assistant. The notice brings up the tag at once, while the button and
    // its title wait for the scene's timed check.
    PlayerService::Instance()->SetLevel(3);
    NotificationCenter::Instance()->Emit(NoticeEvent::AssistantUpdate);
    ASSERT_TRUE(AssistantServices::Instance()->IsAssistantUnlocked());
    EXPECT_TRUE(TagShown(assistant));
    EXPECT_EQ(assistant.FindChild("Red Tag")->Transform().AnchoredPosition(), MainScene::AssistantTagOffset);
    EXPECT_FALSE(button->IsInteractable()) << "the unlock comes with the next check";
    // Just over the five seconds between checks, so one falls within this time whatever the timer
    // stood at.
    Seconds(5.1);
    EXPECT_TRUE(button->IsInteractable());
    EXPECT_EQ(Text("Canvas/TopBar/buttonAssistant/assistantTitle"), "My Assistant");
    EXPECT_TRUE(Node("Canvas/TopBar/buttonAssistant").GetComponent<engine::Animator>()->Enabled());

    Tap("Canvas/TopBar/buttonAssistant");
    EXPECT_EQ(Showing(), (Names{"Assistant"}));
    const auto& sent = UmengManager::Instance()->Sent();
    // Other events may have been sent too, so the click is searched for by name and not expected
    // at a fixed place.
    EXPECT_NE(std::find_if(sent.begin(), sent.end(), [](const auto& e) { return e.first == "click_assistant"; }), sent.end());
}

TEST_F(MainSceneTest, TheWorkTagShowsWithinFiveSecondsOfAFinishedShift)
{
    MainScene& scene = Open();
    engine::GameObject& work = Node("Canvas/BottomBar/Toggles/ToggleWork/workTag");
    EXPECT_FALSE(TagShown(work));
    MainService::Instance()->DoWork(2001);
    // Moves the wall clock five minutes and a second, enough to finish this job. No frame runs, so
    // the scene's timer stands still and the tag cannot have been refreshed yet.
    app->FakeWall()->Advance(5 * 60 + 1);
    ASSERT_TRUE(MainService::Instance()->HasWorkReward());
    EXPECT_FALSE(TagShown(work)) << "only the timer refreshes it";
    // TagTimer gives the time left to the next refresh, and the extra tenth carries the game past
    // it.
    Seconds(scene.TagTimer() + 0.1);
    EXPECT_TRUE(TagShown(work));
    // Whether a mission reward is waiting is not set up here, so the tag is compared with the
    // service's answer.
    EXPECT_EQ(TagShown(Node("Canvas/BottomBar/Toggles/ToggleMission/missionTag")), MissionService::Instance()->HasMissionReward());
    MainService::Instance()->RewardWork();
    // Taking the reward does not count on a notice either, so a full interval passes before the
    // tag must be gone.
    Seconds(5.1);
    EXPECT_FALSE(TagShown(work));
}

TEST_F(MainSceneTest, TheMusicStartsWithTheScene)
{
    Open();
    EXPECT_EQ(AudioManager::Instance()->PlayingBgm(), "bgm");
}

} // namespace
