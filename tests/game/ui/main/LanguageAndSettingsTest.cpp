#include "MainSceneFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/backend/BackendHost.h"
#include "game/board/EffectManager.h"
#include "game/data/LanguageChoice.h"
#include "game/data/LanguageData.h"
#include "game/data/Texts.h"
#include "game/foundation/NoticeEvent.h"
#include "game/foundation/NotificationCenter.h"
#include "game/services/AssistantServices.h"
#include "game/services/AudioManager.h"
#include "game/services/PlayerService.h"
#include "game/ui/main/BackendWatch.h"
#include "game/ui/main/SettingsPanel.h"

using namespace Vornhal;
using main_testing::Names;

namespace {

class LanguageTest : public main_testing::MainSceneTest {
protected:
    SettingsPanel& Settings() { return *Node("Canvas/settingsPanel").GetComponent<SettingsPanel>(); }
    // A bar caption that shows at start (the shop's toggle is the one on).
    std::string ShopCaption() { return Text("Canvas/BottomBar/Toggles/ToggleShop/On/Caption"); }
};

TEST_F(LanguageTest, TheSettingsPanelSwitchesTheLanguageKeepsItAndBuildsTheScreenInIt)
{
    Open();
    EXPECT_EQ(ShopCaption(), "Shop") << "English by default";
    Tap("Canvas/TopBar/buttonSettings");
    Tap("Canvas/settingsPanel/Panel/Language/Choice/toggleChinese");
    Frames(2); // the screen is built again at the end of the frame

    EXPECT_EQ(GameConfig::Instance().Language, LanguageCode::Chinese);
    EXPECT_EQ(app->Prefs().GetString(LanguageChoice::PREF_KEY), "Chinese");
    EXPECT_EQ(ShopCaption(), "商店");
    EXPECT_TRUE(Settings().IsOpen()) << "the panel that chose comes back";
    EXPECT_EQ(Text("Canvas/settingsPanel/Panel/Header/textTitle"), "设置");
    EXPECT_EQ(Text("Canvas/settingsPanel/Panel/Footer/textVersion"), std::string("版本 ") + PARKFUSE_VERSION);
    EXPECT_TRUE(Node("Canvas/settingsPanel/Panel/Language/Choice/toggleChinese").GetComponent<engine::Toggle>()->IsOn());

    // A next start reads the choice before the setting and the configuration.
    app->Config().Set(LanguageChoice::SETTING, "en");
    EXPECT_EQ(LanguageChoice::Initial(app->Config(), &app->Prefs(), LanguageCode::English), LanguageCode::Chinese);

    Tap("Canvas/settingsPanel/Panel/Language/Choice/toggleEnglish");
    Frames(2);
    EXPECT_EQ(ShopCaption(), "Shop");
    EXPECT_EQ(app->Prefs().GetString(LanguageChoice::PREF_KEY), "English");
}

TEST_F(LanguageTest, TheChoiceComesFromTheStoreThenTheSettingThenTheConfiguration)
{
    const struct {
        const char* stored;
        const char* setting;
        LanguageCode fallback, chosen;
    } cases[] = {
        {"", "", LanguageCode::English, LanguageCode::English},
        {"", "", LanguageCode::Chinese, LanguageCode::Chinese},
        {"", "", LanguageCode::None, LanguageCode::English},
        {"", "zh", LanguageCode::English, LanguageCode::Chinese},
        {"", "Chinese", LanguageCode::English, LanguageCode::Chinese},
        {"", "klingon", LanguageCode::Chinese, LanguageCode::Chinese}, // a bad setting: logged, not used
        {"English", "zh", LanguageCode::Chinese, LanguageCode::English},
        {"Chinese", "", LanguageCode::English, LanguageCode::Chinese},
        {"garbage", "en", LanguageCode::Chinese, LanguageCode::English},
    };
    for (const auto& c : cases) {
        engine::Settings settings;
        if (*c.setting != '\0')
            settings.Set(LanguageChoice::SETTING, c.setting);
        app->Prefs().SetString(LanguageChoice::PREF_KEY, c.stored);
        EXPECT_EQ(LanguageChoice::Initial(settings, &app->Prefs(), c.fallback), c.chosen)
            << c.stored << "/" << c.setting;
    }
}

TEST_F(LanguageTest, LabelsTakeThePlayersWordsButKeepTextsTheGameGaveThem)
{
    GameConfig::Instance().Language = LanguageCode::Chinese;
    Open();
    EXPECT_EQ(ShopCaption(), "商店");
    EXPECT_EQ(Text("Canvas/settingsPanel/Panel/Header/textTitle"), "设置") << "a template's caption";
    EXPECT_EQ(Text("Canvas/BoardArea/Board/PlayPanel/EarnPill/totalEarnSpeed").find("/秒") != std::string::npos, true);

    // A label that the game fills before it first shows keeps what the game wrote.
    auto made = app->Templates().InstantiateNode(
        {{"name", "Probe"},
         {"active", false},
         {"children",
          nlohmann::json::array(
              {{{"name", "Kept"}, {"components", {{{"type", "Label"}, {"text", "Shop"}}, {{"type", "LocalizedText"}}}}},
               {{"name", "Looked"}, {"components", {{{"type", "Label"}, {"text", "Shop"}}, {{"type", "LocalizedText"}}}}},
               {{"name", "Keyed"},
                {"components", {{{"type", "Label"}, {"text", "?"}}, {{"type", "LocalizedText"}, {"key", "Missions"}}}}}})}},
        "probe");
    ASSERT_NE(made.root, nullptr);
    made.root->FindChild("Kept")->GetComponent<engine::Label>()->SetText("12 辆");
    made.root->SetActive(true);
    EXPECT_EQ(made.root->FindChild("Kept")->GetComponent<engine::Label>()->Text(), "12 辆");
    EXPECT_EQ(made.root->FindChild("Looked")->GetComponent<engine::Label>()->Text(), "商店");
    EXPECT_EQ(made.root->FindChild("Keyed")->GetComponent<engine::Label>()->Text(), "任务");
}

TEST_F(LanguageTest, FormatsFillTheTranslationAndAMissingKeyShowsItself)
{
    GameConfig::Instance().Language = LanguageCode::Chinese;
    EXPECT_EQ(TrFormat("Earnings: {0}/s", "1.5K"), "收益：1.5K/秒");
    EXPECT_EQ(TrFormat("{0}级", 7), "7级");
    EXPECT_EQ(Tr("No such text in the table"), "No such text in the table");
    EXPECT_EQ(TrFormat("Nothing {0} here", 3), "Nothing 3 here");
    GameConfig::Instance().Language = LanguageCode::English;
    EXPECT_EQ(TrFormat("{0}级", 7), "Level 7");
    EXPECT_EQ(Tr("Coins are not enought!"), "Not enough coins!");
    // A format that its arguments cannot fill falls back to the key's own, never throws.
    EXPECT_EQ(TrFormat("broken {1}", 5), "broken {1}");
}

TEST_F(LanguageTest, VolumesAreKeptAndTheMusicFollowsAtOnce)
{
    Open();
    Tap("Canvas/TopBar/buttonSettings");
    auto* slider = Node("Canvas/settingsPanel/Panel/Music/sliderMusic").GetComponent<engine::Slider>();
    EXPECT_FLOAT_EQ(slider->Value(), 1.f);
    slider->SetValue(0.4f);
    EXPECT_FLOAT_EQ(AudioManager::Instance()->MusicVolume(), 0.4f);
    EXPECT_EQ(app->Prefs().GetInt("bgm_volume"), 40);
    EXPECT_NEAR(AudioManager::Instance()->MusicChannel()->Volume(), 0.2f, 1e-4) << "half the music's own level";
    Node("Canvas/settingsPanel/Panel/Sound/sliderSound").GetComponent<engine::Slider>()->SetValue(0.25f);
    EXPECT_EQ(app->Prefs().GetInt("sfx_volume"), 25);
    engine::AudioSource* effect = AudioManager::Instance()->PlaySFX(AudioId::Coin, false, 0.8f);
    ASSERT_NE(effect, nullptr);
    EXPECT_NEAR(effect->Volume(), 0.2f, 1e-4);

    Tap("Canvas/settingsPanel/Panel/buttonClose");
    Tap("Canvas/TopBar/buttonSettings");
    EXPECT_FLOAT_EQ(slider->Value(), 0.4f) << "the panel shows the kept volume";
}

TEST_F(LanguageTest, WithoutABackendNothingLeadsToCashOutAndTheScreenSaysSoOnce)
{
    Backend().apiHost.clear();
    Open();
    PlayerService::Instance()->SetLevel(2);
    PlayerService::Instance()->CompletedGuideTrack();
    Frames(2);
    const std::string offline = "Offline: cash-out returns when the game is online";
    EXPECT_EQ(MessageManager::Instance()->NoticeText(), offline);
    EXPECT_FALSE(Node("Canvas/TopBar/cashGuide").ActiveSelf());
    EXPECT_FALSE(Node("Canvas/TopBar/buttonInvite").ActiveSelf());
    Tap("Canvas/TopBar/toggleCash/Off/Body");
    EXPECT_EQ(MessageManager::Instance()->ToastTexts(), (Names{"Cash-out needs a connection to the backend"}));
    EXPECT_FALSE(Node("Canvas/TopBar/toggleCash").GetComponent<engine::Toggle>()->IsOn());

    Tap("Canvas/TopBar/buttonSettings");
    EXPECT_EQ(Text("Canvas/settingsPanel/Panel/Backend/textBackend"), "Offline play: no backend is set");

    // Said once a run: a screen built again does not repeat it.
    MessageManager::Instance()->HideNotice();
    app->Scenes().LoadScene("Main");
    Frames(3);
    EXPECT_EQ(MessageManager::Instance()->NoticeText(), std::nullopt);
}

TEST_F(LanguageTest, WhenTheBackendComesBackTheEntriesAndTheHintShowWithANotice)
{
    Backend().apiHost = "http://player:secret@backend.example:8787/base?x=1";
    Open();
    PlayerService::Instance()->SetLevel(2);
    PlayerService::Instance()->CompletedGuideTrack();
    Frames(2);
    EXPECT_EQ(BackendWatch::StateOf(&Backend()), BackendWatch::State::Offline);
    EXPECT_EQ(BackendWatch::Describe(&Backend()), "Offline, trying again: backend.example:8787") << "no user or path";
    EXPECT_FALSE(Node("Canvas/TopBar/cashGuide").ActiveSelf());
    MessageManager::Instance()->HideNotice();

    Backend().LoginCertify = true;
    Backend().EntrySwitch = true;
    Frames(2);
    EXPECT_EQ(MessageManager::Instance()->NoticeText(), "Back online: cash-out is open");
    EXPECT_TRUE(Node("Canvas/TopBar/buttonInvite").ActiveSelf());
    EXPECT_TRUE(Node("Canvas/TopBar/toggleCash").GetComponent<engine::Toggle>()->IsOn());
    EXPECT_FALSE(Node("Canvas/TopBar/cashGuide").ActiveSelf()) << "the hint waits while the notice holds its band";
    MessageManager::Instance()->HideNotice();
    Frames(1);
    EXPECT_TRUE(Node("Canvas/TopBar/cashGuide").ActiveSelf());
    EXPECT_EQ(BackendWatch::Describe(&Backend()), "Online: backend.example:8787");
}

TEST(BackendHostTest, KeepsOnlyHostAndPort)
{
    const struct {
        const char* url;
        const char* host;
    } cases[] = {{"http://127.0.0.1:8787", "127.0.0.1:8787"},
                 {"https://user:pw@game.example/api?k=v", "game.example"},
                 {"game.example:99/x", "game.example:99"},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(BackendHost(c.url), c.host) << c.url;
}

TEST_F(LanguageTest, TheFirstAssistantUnlockStartsTheLipsEffect)
{
    Open();
    engine::GameObject* lips = EffectManager::Instance()->lipsSprite;
    ASSERT_NE(lips, nullptr);
    PlayerService::Instance()->SetLevel(3);
    NotificationCenter::Instance()->Emit(NoticeEvent::AssistantUpdate);
    Seconds(5.1); // the assistant check
    ASSERT_TRUE(Node("Canvas/TopBar/buttonAssistant").GetComponent<engine::Button>()->IsInteractable());
    Seconds(EffectManager::LIPS_PAUSE + 0.2);
    EXPECT_TRUE(lips->ActiveSelf()) << "the lips fly to the assistant button";
}

} // namespace
