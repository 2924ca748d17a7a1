/*
 * Checks the lookups that turn numbers, money types and text keys into picture names, and two
 * components that grey or translate a label. The first fixture writes a small ResourceManager
 * prefab into the overlay, and its tests read the lists back through static getters. The second
 * fixture runs a game app, adds components to objects and switches them, because the label helpers
 * show their result on the label itself.
 */
#include "FrameworkFixture.h"

#include "support/FreshGameData.h"

#include "engine/ui/Label.h"
#include "game/data/LanguageData.h"
#include "game/display/LocalizedText.h"
#include "game/display/ResourceManager.h"
#include "game/display/TextColor.h"

#include <nlohmann/json.hpp>

using namespace Vornhal;

namespace {

class ResourceManagerTest : public framework_testing::FrameworkTest {
protected:
    ResourceManagerTest()
    {
        // Coin is listed twice and one icon is keyed by the number 2, so the tests cover keys
        // given by name, by value and repeated. The banner and assistant show lists are absent,
        // which the missing-entry test relies on.
        overlay.Write("Prefabs/Common/ResourceManager.json", R"({"name": "ResourceManager", "components": [{
            "type": "ResourceManager",
            "moneyIcons": [{"mtype": "Coin", "icon": "coin"}, {"mtype": 2, "icon": "gem"}, {"mtype": "Coin", "icon": "again"}],
            "carShows": ["car1", "car2"], "carTopViews": ["top1"], "workIcons": ["work0", "work1"],
            "skillIcons": ["skill1"], "assitantHeads": [{"key": "amy", "value": "amy_head"}]}]})");
    }
};

TEST_F(ResourceManagerTest, ListsAreReadByTheirOwnNumbering)
{
    // Car numbers start at 1, so 1 reads the first element, while work icons below start at 0.
    EXPECT_EQ(ResourceManager::GetCarSprite(1), "car1");
    EXPECT_EQ(ResourceManager::GetCarSprite(2), "car2");
    EXPECT_EQ(ResourceManager::GetCarTopView(1), "top1");
    EXPECT_EQ(ResourceManager::GetWorkIcon(0), "work0");
    EXPECT_EQ(ResourceManager::GetSkillIcon(1), "skill1");
    EXPECT_EQ(ResourceManager::GetMoneyIcon(MoneyType::Coin), "coin") << "the first of a repeated key stays";
    EXPECT_EQ(ResourceManager::GetMoneyIcon(MoneyType::Diamond), "gem");
    EXPECT_EQ(ResourceManager::GetAssistantHead("amy"), "amy_head");
    ASSERT_EQ(ResourceManager::Instance()->DataErrors().size(), 1u);
    EXPECT_NE(ResourceManager::Instance()->DataErrors()[0].find("twice"), std::string::npos);
}

TEST_F(ResourceManagerTest, MissingEntriesGiveNoPictureRatherThanAnother)
{
    // With two cars the valid numbers are 1 and 2; 0 lies before the list and 3 after it.
    EXPECT_EQ(ResourceManager::GetCarSprite(0), "");
    EXPECT_EQ(ResourceManager::GetCarSprite(3), "");
    EXPECT_EQ(ResourceManager::GetWorkBanner(0), "");
    EXPECT_EQ(ResourceManager::GetMoneyBanner(MoneyType::Coin), "");
    EXPECT_EQ(ResourceManager::GetAssistantShow("amy"), "");
}

TEST_F(ResourceManagerTest, MoneyNames)
{
    EXPECT_EQ(ResourceManager::GetMoneyName(MoneyType::Diamond), "Diamonds");
    EXPECT_EQ(ResourceManager::GetMoneyName(MoneyType::Coin), "Coins");
    EXPECT_EQ(ResourceManager::GetMoneyName(MoneyType::Skin), "Coins");
}

class LabelHelpersTest : public testing_support::FreshGameDataTest {
protected:
    game_testing::GameApp app;
};

TEST_F(LabelHelpersTest, ALabelGreyedTwiceGetsBackItsColourFromBeforeTheFirstGreying)
{
    engine::GameObject& object = app->Objects().CreateObject("Text");
    auto& label = object.AddComponent<engine::Label>();
    label.SetColor({10, 20, 30, 200});
    auto& color = object.AddComponent<TextColor>();
    color.SetIsGray(true);
    // If the second call saved the current colour again, it would save grey and the original would
    // be lost.
    color.SetIsGray(true);
    EXPECT_EQ(label.GetColor(), TextColor::Gray);
    EXPECT_TRUE(color.IsGray());
    color.SetIsGray(false);
    EXPECT_EQ(label.GetColor(), (engine::Color{10, 20, 30, 200}));
}

TEST_F(LabelHelpersTest, ALocalizedLabelTakesItsTextWhenFirstShownAndKeepsIt)
{
    LanguageData::SetLoader([] { return std::make_unique<LanguageData>(std::vector<LanguageProperty>{{"start", "开始", "Start"}}); });
    engine::GameObject& known = app->Objects().CreateObject("Known");
    // The object is inactive while its parts are added, so the key is set before the component
    // first runs.
    known.SetActive(false);
    auto& label = known.AddComponent<engine::Label>();
    known.AddComponent<LocalizedText>().key = "start";
    EXPECT_EQ(label.Text(), "");
    known.SetActive(true);
    EXPECT_EQ(label.Text(), "Start");
    label.SetText("changed");
    // Hiding and showing again must not translate a second time, or "changed" would be overwritten
    // with "Start".
    known.SetActive(false);
    known.SetActive(true);
    EXPECT_EQ(label.Text(), "changed");

    engine::GameObject& unknown = app->Objects().CreateObject("Unknown");
    unknown.SetActive(false);
    auto& other = unknown.AddComponent<engine::Label>();
    // A key the table lacks is shown as the text itself.
    unknown.AddComponent<LocalizedText>().key = "no_such_key";
    unknown.SetActive(true);
    EXPECT_EQ(other.Text(), "no_such_key");
}

} // namespace
