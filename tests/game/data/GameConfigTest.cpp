/*
 * Checks how the game configuration is read from JSON, created through a replaceable loader, and
 * used when texts are looked up. Parsing starts from an object that already holds initial values,
 * overwrites what the JSON supplies correctly, and appends a message to the caller's error list
 * for what it rejects. The shared instance is loaded on first use, so the tests pair SetLoader
 * with Destroy to make the next Instance call load again.
 */
#include "game/data/GameConfig.h"
#include "game/data/LanguageData.h"

#include "support/FreshGameData.h"

#include <gtest/gtest.h>

using namespace Vornhal;
using nlohmann::json;

namespace {

class GameConfigTest : public testing_support::FreshGameDataTest {};

} // namespace

TEST_F(GameConfigTest, FieldsTheAssetLacksKeepTheirInitialValues)
{
    std::vector<std::string> errors;
    // DefaultCoinAmount is above the 32-bit limit of 2147483647, so the field needs a 64-bit type.
    // Language is given as a number here, 1 being Chinese.
    auto config = GameConfig::FromJson(json::parse(R"({"TotalPlaces":9,"MaxLevel":30,"Language":1,
        "WorkRewardScale":[{"key":5,"value":2}],"DefaultCoinAmount":5000000000})"), errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(config->TotalPlaces, 9);
    EXPECT_FLOAT_EQ(config->MaxLevel, 30);
    EXPECT_EQ(config->Language, LanguageCode::Chinese);
    EXPECT_EQ(config->WorkRewardScale, (std::vector<PairInt>{{5, 2}}));
    EXPECT_EQ(config->DefaultCoinAmount, 5000000000LL);
    // Untouched fields.
    EXPECT_EQ(config->RandomBoxInterval, 900);
    EXPECT_FLOAT_EQ(config->PriceScaleSecond, 1.175f);
    EXPECT_EQ(config->LotteryRewardScale, (std::vector<PairInt>{{10, 1}, {12, 10}, {15, 20}, {20, 100}, {25, 2000}}));
    EXPECT_EQ(config->BasePrices, (std::vector<float>{100, 1500, 6750}));
    EXPECT_TRUE(config->_UseGoogle);
}

TEST_F(GameConfigTest, BadValuesAndSecretsAreReportedAndIgnored)
{
    std::vector<std::string> errors;
    // Five entries are wrong and five errors are expected: a string and a boolean where numbers
    // belong, an unknown language name, a pair without its value, and a key the asset may not
    // supply. TotalPlaces also starts at 12, so the error count is what tells a rejected "12" from
    // a parsed one.
    auto config = GameConfig::FromJson(json::parse(R"({"TotalPlaces":"12","EarnInterval":true,"Language":"Klingon",
        "WorkRewardScale":[{"key":1}],"PelmoraKey":"s3cr3t"})"), errors);
    EXPECT_EQ(config->TotalPlaces, 12);
    EXPECT_FLOAT_EQ(config->EarnInterval, 3);
    EXPECT_EQ(config->Language, LanguageCode::English);
    EXPECT_EQ(config->WorkRewardScale.size(), 1u);  // the pair keeps its missing value at 0
    EXPECT_TRUE(config->PelmoraKey.empty());
    EXPECT_EQ(errors.size(), 5u);
    for (const auto& e : errors)
        EXPECT_EQ(e.find("s3cr3t"), std::string::npos) << "a secret must not reach the log: " << e;

    errors.clear();
    // A root that is not an object still yields a configuration with initial values, plus one
    // error.
    EXPECT_EQ(GameConfig::FromJson(json::parse("[]"), errors)->TotalPlaces, 12);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(GameConfigTest, UseGoogleServicesAlwaysReadsFalse)
{
    GameConfig config;
    config.SetUseGoogleServices(true);
    EXPECT_FALSE(config.UseGoogleServices());
    EXPECT_TRUE(config._UseGoogle);
}

TEST_F(GameConfigTest, InstanceLoadsOnFirstUseAndAgainAfterDestroy)
{
    EXPECT_EQ(GameConfig::Instance().TotalPlaces, 12);  // no loader: initial values
    GameConfig::Destroy();

    int loads = 0;
    // The value shows which load produced it: 8 + 1 = 9 at first, 8 + 2 = 10 after Destroy. The
    // lambda holds a reference to the local counter, so another loader has to replace it before
    // the test returns.
    GameConfig::SetLoader([&loads] {
        ++loads;
        auto config = std::make_unique<GameConfig>();
        config->TotalPlaces = 8 + loads;
        return config;
    });
    EXPECT_EQ(GameConfig::Instance().TotalPlaces, 9);
    EXPECT_EQ(GameConfig::Instance().TotalPlaces, 9);
    EXPECT_EQ(loads, 1);
    GameConfig::Destroy();
    EXPECT_EQ(GameConfig::Instance().TotalPlaces, 10);
    EXPECT_EQ(loads, 2);

    GameConfig::SetLoader([] { return std::unique_ptr<GameConfig>(); });
    GameConfig::Destroy();
    EXPECT_EQ(GameConfig::Instance().TotalPlaces, 12);  // a loader that finds nothing: initial values
}

TEST_F(GameConfigTest, TextsFollowTheConfiguredLanguageAndFallBackToTheKey)
{
    LanguageData::SetLoader([] {
        return std::make_unique<LanguageData>(std::vector<LanguageProperty>{{"Taxi", "出租车", "Taxi"}});
    });
    LanguageData& texts = LanguageData::Instance();
    EXPECT_EQ(texts.GetText("Taxi"), "Taxi");
    EXPECT_EQ(texts.GetText("No such key"), "No such key");

    GameConfig::SetLoader([] {
        auto config = std::make_unique<GameConfig>();
        config->Language = LanguageCode::Chinese;
        return config;
    });
    GameConfig::Destroy();
    // The texts object fetched before the reload is reused, so the language must be read from the
    // configuration at lookup time.
    EXPECT_EQ(texts.GetText("Taxi"), "出租车");
    EXPECT_EQ(texts.GetText("No such key"), "No such key");
    EXPECT_EQ(texts.GetText("Taxi", LanguageCode::None), "Taxi");

    EXPECT_EQ(texts.Code(), LanguageCode::English);  // None reads as English
    texts.SetCode(LanguageCode::Chinese);
    EXPECT_EQ(texts.Code(), LanguageCode::Chinese);
}

TEST(Types, EnumerationNames)
{
    EXPECT_EQ(EnumName(DialogID::Accelerate), "Accelerate");
    EXPECT_EQ(EnumName(DialogID::FreeCoins), "FreeCoins");
    EXPECT_EQ(EnumName(DialogID::Assistant), "Assistant");
    // A number without an enumerator gives an empty name.
    EXPECT_EQ(EnumName(static_cast<DialogID>(12)), "");
    EXPECT_EQ(EnumName(AudioId::Diamond), "Diamond");
    EXPECT_EQ(EnumName(LanguageCode::Chinese), "Chinese");
    EXPECT_EQ(static_cast<int>(Types::MoneyType::Skin), 3);
    // A cast between the two MissionType enumerations keeps its meaning only while their numbers
    // agree.
    EXPECT_EQ(static_cast<int>(ItemDefine::MissionType::Achievement), static_cast<int>(MissionType::Achievement));
}
