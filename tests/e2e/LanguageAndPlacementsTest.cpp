#include "PlayedGame.h"
#include "support/AssetFolder.h"

#include <fstream>
#include <regex>
#include <set>

namespace {

using dialog_testing::PlayedGame;
using nlohmann::json;

const char* kClock = "2026-12-24T10:00:00";

// The texts of every visible label below the tree's nodes; the simulated ad networks' own stage
// is theirs and left out.
void VisibleTexts(const json& nodes, std::vector<std::string>& out)
{
    for (const json& node : nodes) {
        if (!node.value("active", false) || node.value("name", "") == "Simulated Ads")
            continue;
        // A file path (the data folder) is the machine's, in no language.
        if (node.contains("text") && !node.at("text").get<std::string>().empty() && node.at("text").get<std::string>()[0] != '/')
            out.push_back(node.at("text").get<std::string>());
        VisibleTexts(node.value("children", json::array()), out);
    }
}

std::vector<std::string> ScreenTexts(PlayedGame& game)
{
    std::vector<std::string> texts;
    VisibleTexts(game.Do({{"cmd", "tree"}, {"node", ""}}).value("tree", json::array()), texts);
    return texts;
}

bool HasCjk(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE3; });
}

// Latin words in a Chinese screen: none but the amounts' suffixes, "Lv.", a car's "GT" and the
// names that are the same in every language.
std::vector<std::string> LatinWords(const std::string& text)
{
    static const std::set<std::string> allowed = {"Lv", "GT", "English", "Parkfuse"};
    static const std::regex word("[A-Za-z]{2,}");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it) {
        const std::string w = it->str();
        const bool suffix = w.size() == 2 && w[0] == w[1] && w[0] >= 'a' && w[0] <= 'o'; // 1.5aa ... 2.0oo
        if (!allowed.count(w) && !suffix)
            found.push_back(w);
    }
    return found;
}

// Every screen of a first session, in each language: the main screen after the tutorial, the
// five feature dialogs and the settings panel speak the chosen language only.
TEST(LanguageAndPlacementsTest, EveryScreenSpeaksTheChosenLanguageOnly)
{
    for (const std::string language : {"zh", "en"}) {
        testing_support::TempFolder data;
        PlayedGame game(data, kClock, {"--set", "language=" + language});
        game.ToMain();
        game.PassTutorial();
        std::vector<std::string> texts = ScreenTexts(game);
        for (const char* toggle : {"ToggleShop", "ToggleLucky", "ToggleMission", "ToggleAccelerate", "ToggleWork"}) {
            game.Tap(std::string("**/") + toggle);
            game.Frames(20);
            const auto more = ScreenTexts(game);
            texts.insert(texts.end(), more.begin(), more.end());
            game.Do({{"cmd", "key"}, {"key", "Escape"}});
            game.Frames(3);
        }
        game.Tap("**/buttonSettings");
        game.Frames(5);
        const auto settings = ScreenTexts(game);
        texts.insert(texts.end(), settings.begin(), settings.end());
        EXPECT_GT(texts.size(), 100u) << language;
        for (const auto& text : texts) {
            if (language == "zh") {
                EXPECT_TRUE(LatinWords(text).empty()) << "\"" << text << "\" on a Chinese screen";
            } else if (text != "中文") {
                EXPECT_FALSE(HasCjk(text)) << "\"" << text << "\" on an English screen";
            }
        }
        EXPECT_EQ(game.State().at("settings").at("language"), language == "zh" ? "Chinese" : "English");
    }
}

// The language chosen in the settings panel is kept: the next start is in it from its first frame.
TEST(LanguageAndPlacementsTest, TheChosenLanguageIsKeptForTheNextStart)
{
    testing_support::TempFolder data;
    {
        PlayedGame game(data, kClock);
        game.ToMain();
        game.PassTutorial();
        game.Tap("**/buttonSettings");
        game.Tap("**/toggleChinese");
        game.Frames(3);
        const json state = game.State();
        EXPECT_EQ(state.at("settings").at("language"), "Chinese");
        EXPECT_EQ(state.at("settings").at("open"), true) << "the panel opens again in the new language";
        EXPECT_EQ(game.Text("**/ToggleShop/On/Caption"), "商店");
    }
    PlayedGame again(data, kClock);
    again.Frames(2);
    EXPECT_EQ(again.Text("**/loadingBar/Hint"), "加载中...");
    again.ToMain();
    EXPECT_EQ(again.Text("**/ToggleShop/On/Caption"), "商店");
}

// A player without a backend meets the banner under the small reward dialogs and the native view
// in the free-coins dialog, with the driver's state showing each where it is.
TEST(LanguageAndPlacementsTest, TheBannerAndTheNativeViewShowWhereThePlayerMeetsThem)
{
    testing_support::AssetFolder overlay;
    std::ifstream in(PARKFUSE_SOURCE_DIR "/assets/Data/GameConfig.json");
    json config = json::parse(in);
    config["DefaultCoinAmount"] = 250; // short of coins right after the tutorial
    overlay.Write("Data/GameConfig.json", config.dump());
    testing_support::TempFolder data;
    PlayedGame game(data, kClock,
                    {"--assets", overlay.Root().string() + ":" + PARKFUSE_SOURCE_DIR "/assets"});
    game.ToMain();
    game.PassTutorial();

    game.Tap("**/ToggleLucky");
    game.Frames(5);
    json state = game.State();
    const json banners = state.at("placements").at("banners");
    ASSERT_EQ(banners.size(), 1u) << state.at("placements");
    EXPECT_NE(banners[0].get<std::string>().find("LuckyDialog"), std::string::npos) << banners;
    EXPECT_FALSE(state.at("ads").at("simulated").at("banner").is_null()) << "the network shows its strip";
    game.Do({{"cmd", "key"}, {"key", "Escape"}});
    game.Frames(3);
    state = game.State();
    EXPECT_TRUE(state.at("placements").at("banners").empty());
    EXPECT_TRUE(state.at("ads").at("simulated").at("banner").is_null()) << "no holder: no banner";

    // Cars bought until the coins run short: then the free-coins offer opens.
    for (int i = 0; i < 12 && game.TopDialog() != "FreeCoins"; ++i) {
        game.Tap("**/buttonBuy");
        game.Frames(2);
    }
    ASSERT_EQ(game.TopDialog(), "FreeCoins");
    state = game.State();
    const json natives = state.at("placements").at("natives");
    ASSERT_EQ(natives.size(), 1u) << state.at("placements");
    EXPECT_NE(natives[0].at("path").get<std::string>().find("FreeCoinsDialog"), std::string::npos);
    EXPECT_GT(natives[0].at("skipCount").get<double>(), 4.0);
    EXPECT_FALSE(game.Interactable("**/nativeView/skipButton")) << "skipping waits for the countdown";
    game.Wait(5.2);
    EXPECT_EQ(game.Text("**/nativeView/skipText"), "Skip");
    EXPECT_TRUE(game.Interactable("**/nativeView/skipButton"));
    game.Tap("**/nativeView/skipButton");
    game.Frames(2);
    EXPECT_TRUE(game.State().at("placements").at("natives").empty()) << "skipped: the view goes";
}

} // namespace
