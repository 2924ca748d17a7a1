/*
 * Checks that the game's tables and configuration load from the asset folders and what remains
 * when the assets are missing. Each test starts a GameApp, installs the data loaders and then
 * reads the tables through ConfigService or GameConfig. A test that needs its own assets points
 * the app at a temporary folder.
 */
#include "support/GameApp.h"

#include "engine/resources/ResourceStore.h"
#include "game/data/ConfigService.h"
#include "game/data/DialogPath.h"
#include "game/data/GameConfig.h"
#include "game/data/GameDataLoaders.h"
#include "game/data/LanguageData.h"
#include "game/data/ResourceDefine.h"
#include "support/AssetFolder.h"

#include "support/FreshGameData.h"

#include <gtest/gtest.h>

using namespace Vornhal;

namespace {

class ConfigServiceTest : public testing_support::FreshGameDataTest {};

// Makes the given folder the sole asset root, so the shipped assets cannot stand in for a file
// that a test leaves out.
engine::ApplicationParts PartsWith(const testing_support::AssetFolder& assets)
{
    engine::ApplicationParts parts;
    parts.assetRoots = {assets.Root()};
    return parts;
}

} // namespace

TEST_F(ConfigServiceTest, LoadsTheShippedTables)
{
    game_testing::GameApp app;
    GameDataLoaders::Install();
    auto& config = *ConfigService::Instance();
    config.Load();
    EXPECT_FALSE(config.levelData.LevelProperties().empty());
    ASSERT_NE(config.languageData, nullptr);
    EXPECT_EQ(config.languageData, &LanguageData::Instance());
    EXPECT_FALSE(config.languageData->Propertys().empty());
    ASSERT_NE(config.GetAdsConfig(), nullptr);
    EXPECT_TRUE(config.GetAdsConfig()->contains("properties"));
}

TEST_F(ConfigServiceTest, MissingAssetsLeaveEmptyTablesAndInitialValues)
{
    // Nothing is written to this folder, so each table load meets a missing file.
    testing_support::AssetFolder empty;
    game_testing::GameApp app(PartsWith(empty));
    GameDataLoaders::Install();
    auto& config = *ConfigService::Instance();
    config.Load();
    EXPECT_TRUE(config.levelData.LevelProperties().empty());
    EXPECT_TRUE(config.languageData->Propertys().empty());
    EXPECT_EQ(config.GetAdsConfig(), nullptr);
    // The configuration falls back to the initial values of its fields, so the game still has
    // places and starting coins.
    EXPECT_EQ(GameConfig::Instance().TotalPlaces, 12);
    EXPECT_EQ(GameConfig::Instance().DefaultCoinAmount, 1000000);
}

TEST_F(ConfigServiceTest, IdentitiesComeFromTheSettings)
{
    testing_support::AssetFolder assets;
    // The asset carries both a plain value and an identity. TotalPlaces is taken from it, while
    // its PelmoraKey must lose to the one from the settings.
    assets.Write("Data/GameConfig.json", R"({"TotalPlaces": 9, "PelmoraKey": "from the asset"})");
    game_testing::GameApp app(PartsWith(assets));
    GameDataLoaders::Install();
    const auto& config = GameConfig::Instance(); // loaded on the spot
    EXPECT_EQ(config.TotalPlaces, 9);
    EXPECT_EQ(config.PelmoraAppId, "38201746150923");
    EXPECT_EQ(config.PelmoraKey, "pF7kQ2xM9vLs");
    EXPECT_EQ(config.PelmoraCurrency, "pfDiamond");
    EXPECT_EQ(config.UmengAppId, "parkfuse-desktop");

    engine::Settings settings;
    // Only the app id is set here; the test key and currency checked below come without an entry
    // in these settings.
    settings.Set("pelmora_test_app_id", "11112222333344");
    // The _isTest flag in the asset makes the loader pick the test identities instead of the live
    // ones.
    assets.Write("Data/GameConfig.json", R"({"_isTest": true})");
    // The same path was read above, so the cache has to be dropped for the rewritten file to be
    // seen.
    app->Resources().ClearCache();
    // Calls the loader directly, because GameConfig::Instance() already holds the configuration
    // loaded earlier in this test.
    const auto test = GameDataLoaders::LoadGameConfig(settings);
    EXPECT_EQ(test->PelmoraAppId, "11112222333344");
    EXPECT_EQ(test->PelmoraKey, "Tk4rW8nZ2qYe");
    EXPECT_EQ(test->PelmoraCurrency, "testGold");
}

TEST(ResourceDefineTest, PathsAndSounds)
{
    EXPECT_EQ(DialogPath::GetPath(DialogID::Accelerate), "Prefabs/Dialogs/AccelerateDialog");
    EXPECT_EQ(DialogPath::GetPath(DialogID::Shop), "Prefabs/Dialogs/ShopDialog");
    EXPECT_EQ(DialogPath::GetPath(static_cast<DialogID>(99)), "");
    // Buy and Coin share one sound, so replacing that clip changes both.
    EXPECT_EQ(ResourceDefine::GetAudioPath(AudioId::Buy), "Coin");
    EXPECT_EQ(ResourceDefine::GetAudioPath(AudioId::Coin), "Coin");
    EXPECT_EQ(ResourceDefine::GetAudioPath(AudioId::BGM), "bgm");
    EXPECT_EQ(ResourceDefine::GetAudioPath(AudioId::Diamond), "Diamond");
    EXPECT_EQ(ResourceDefine::GetAudioPath(static_cast<AudioId>(10)), "");
}
