/*
 * Starts the game in short-lived applications and checks what StartGame takes from them: the
 * cipher keys from the settings, the backend entry in the driver's state, and the wall clock. The
 * cipher, the configuration, the language data and the game clock are reached through static
 * calls, so they can outlast an application.
 */
#include "support/GameApp.h"

#include "engine/app/AutomationDriver.h"
#include "game/GameStartup.h"
#include "game/data/GameConfig.h"
#include "game/data/LanguageData.h"
#include "game/foundation/TimeHelper.h"
#include "game/persistence/EncryptExt.h"
#include "game/persistence/EncryptHelper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace Vornhal;

namespace {

class GameStartupTest : public ::testing::Test {
protected:
    // Puts the static state back to its defaults, so that a key or loader set by one test does not
    // reach the next.
    void TearDown() override
    {
        EncryptHelper::Configure(EncryptHelper::DEFAULT_KEY, EncryptHelper::DEFAULT_IV, EncryptExt::DEFAULT_ENCODE_KEY);
        GameConfig::SetLoader(nullptr);
        GameConfig::Destroy();
        LanguageData::SetLoader(nullptr);
        LanguageData::Destroy();
    }
    static engine::ApplicationParts WithSettings(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        engine::ApplicationParts parts;
        for (const auto& [key, value] : values)
            parts.settings.Set(key, value);
        return parts;
    }
};

} // namespace

TEST_F(GameStartupTest, TheCipherComesFromTheSettingsWithTheBuiltInDefaults)
{
    // Taken before any application starts, as the reference for the built-in key.
    const std::string builtIn = EncryptHelper::Encrypt("7");
    {
        game_testing::GameApp app;
        StartGame(app.App());
        EXPECT_EQ(EncryptHelper::Encrypt("7"), builtIn);
        EXPECT_EQ(EncryptExt::EncodeKey(), "~qT5930xd~");
    }
    {
        game_testing::GameApp app(WithSettings({{"store_key", "0123456789abcdef0123456789abcdef"},
                                                {"encode_key", "another"}}));
        StartGame(app.App());
        EXPECT_NE(EncryptHelper::Encrypt("7"), builtIn);
        EXPECT_EQ(EncryptExt::EncodeKey(), "another");
    }
    // Called by hand to drop the keys of the block above, so the malformed key is tried from the
    // built-in state.
    TearDown();
    {
        game_testing::GameApp app(WithSettings({{"store_key", "too short"}}));
        StartGame(app.App());
        EXPECT_EQ(EncryptHelper::Encrypt("7"), builtIn) << "a malformed key is refused";
    }
}

TEST_F(GameStartupTest, TheDriverStateCarriesTheBackend)
{
    game_testing::GameApp app;
    StartGame(app.App());
    const auto reply = app->Driver().Execute({{"cmd", "state"}});
    // Stops the test here with the whole reply printed, because at() below would throw on a
    // missing entry.
    ASSERT_TRUE(reply.contains("backend")) << reply.dump();
    EXPECT_EQ(reply.at("backend").at("versionResult"), -1);
    EXPECT_EQ(reply.at("backend").at("userId"), "");
}

TEST_F(GameStartupTest, TheGameClockReadsTheApplicationsWallClockUntilTeardown)
{
    // Kept outside the block so that a time from the fake clock can be compared after its
    // application is gone.
    int64_t stamp = 0;
    {
        engine::ApplicationParts parts;
        parts.wallClock = std::make_unique<engine::FakeWallClock>(std::chrono::system_clock::from_time_t(1'000'000'000));
        game_testing::GameApp app(std::move(parts));
        StartGame(app.App());
        stamp = TimeHelper::GetTimeStamp();
        app->FakeWall()->Advance(90);
        EXPECT_EQ(TimeHelper::GetTimeStamp() - stamp, 90);
    }
    // The fake clock (2001) is gone with its application: the system clock is read again.
    EXPECT_GT(TimeHelper::GetTimeStamp() - stamp, int64_t{10} * 365 * 24 * 3600);
}
