#include "engine/app/Settings.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

// Sets PARKFUSE_* variables for one test and takes them away again.
class SettingsTest : public ::testing::Test {
protected:
    void SetEnv(const char* name, const char* value)
    {
        setenv(name, value, 1);
        mNames.push_back(name);
    }
    void TearDown() override
    {
        for (const auto& name : mNames)
            unsetenv(name.c_str());
    }

    TempFolder mDir;
    std::filesystem::path mFile = mDir / "settings.json";

private:
    std::vector<std::string> mNames;
};

TEST_F(SettingsTest, FlagsBeatEnvironmentWhichBeatsTheFile)
{
    WriteFile(mFile, R"({"backend": "http://file", "log_level": "debug", "window": "100x100", "volume": 0.5,
                         "test_mode": true, "ads": {"network": "a"}, "nothing": null})");
    SetEnv("PARKFUSE_BACKEND", "http://env");
    SetEnv("PARKFUSE_WINDOW", "200x200");
    SetEnv("PARKFUSE_STORE_KEY", "from-env");
    SetEnv("PARKFUSE_ASSETS", "");   // empty: leaves the key alone
    std::string error;
    const auto settings = Settings::Load(mFile, {{"window", "300x300"}}, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(settings.Get("backend"), "http://env");
    EXPECT_EQ(settings.Get("window"), "300x300");
    EXPECT_EQ(settings.Get("log_level"), "debug");
    EXPECT_EQ(settings.Get("store_key"), "from-env");
    EXPECT_FALSE(settings.Has("assets"));
    EXPECT_FALSE(settings.Has("nothing"));
    // Keys nobody knows yet are kept, non-strings as JSON text.
    EXPECT_DOUBLE_EQ(settings.GetDouble("volume", 0), 0.5);
    EXPECT_TRUE(settings.GetBool("test_mode", false));
    EXPECT_EQ(settings.Get("ads"), R"({"network":"a"})");
}

TEST_F(SettingsTest, AMalformedFileGivesOneErrorAndTheDefaultsAndIsLeftAlone)
{
    for (const std::string content : {R"({"backend": "http://file",)", R"(["backend"])", "\xff\xfe{}"}) {
        SCOPED_TRACE(content);
        WriteFile(mFile, content);
        SetEnv("PARKFUSE_LOG_LEVEL", "warn");
        std::string error;
        const auto settings = Settings::Load(mFile, {{"window", "1x1"}}, error);
        EXPECT_NE(error.find(mFile.string()), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_FALSE(settings.Has("backend"));
        EXPECT_EQ(settings.Get("log_level"), "warn");   // the other layers still count
        EXPECT_EQ(settings.Get("window"), "1x1");
        EXPECT_EQ(ReadFile(mFile), content);
    }
}

// Turning a value nested thousands deep back into text would recurse once a level.
TEST_F(SettingsTest, AFileNestedTooDeepIsRefusedLikeAMalformedOne)
{
    const std::string deep = R"({"backend": "http://file", "x": )" + std::string(70000, '[') + std::string(70000, ']')
        + "}";
    WriteFile(mFile, deep);
    std::string error;
    const auto settings = Settings::Load(mFile, {}, error);
    EXPECT_EQ(error, "Settings file " + mFile.string()
                         + " nests values more than 32 levels deep; using the defaults (the file is left as it is).");
    EXPECT_FALSE(settings.Has("backend"));
    EXPECT_FALSE(settings.Has("x"));
    EXPECT_EQ(ReadFile(mFile), deep);

    WriteFile(mFile, R"({"x": [[[1, {"y": [2]}]]]})");
    EXPECT_EQ(Settings::Load(mFile, {}, error).Get("x"), R"([[[1,{"y":[2]}]]])");
    EXPECT_EQ(error, "");
}

// The system's file, then the player's, then the environment and the flags; a broken file
// drops out alone, and comments are no fault.
TEST_F(SettingsTest, ThePlayersFileBeatsTheSystemsAndABrokenLayerDropsOutAlone)
{
    const auto system = mDir / "system.json";
    WriteFile(system, R"(// for every player
{
    "backend": "http://system", /* the local service */
    "umeng_app_id": "from-system",
    // "window": "1x1"
    "log_level": "debug"
})");
    WriteFile(mFile, R"({"backend": "http://player"})");
    SetEnv("PARKFUSE_LOG_LEVEL", "warn");
    std::string error;
    auto settings = Settings::Load({system, mFile}, {}, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(settings.Get("backend"), "http://player");
    EXPECT_EQ(settings.Get("umeng_app_id"), "from-system");
    EXPECT_EQ(settings.Get("log_level"), "warn");
    EXPECT_FALSE(settings.Has("window"));

    WriteFile(mFile, R"({"backend": )");
    settings = Settings::Load({system, mFile, {}}, {}, error);
    EXPECT_EQ(settings.Get("backend"), "http://system") << "the system's value stays under a broken player's file";
    EXPECT_NE(error.find(mFile.string()), std::string::npos) << error;

    WriteFile(system, "[1]");
    WriteFile(mFile, R"({"backend": "http://player"})");
    settings = Settings::Load({system, mFile}, {}, error);
    EXPECT_EQ(settings.Get("backend"), "http://player");
    EXPECT_FALSE(settings.Has("umeng_app_id"));
    EXPECT_NE(error.find(system.string()), std::string::npos) << error;

    WriteFile(mFile, "{");
    Settings::Load({system, mFile}, {}, error);
    EXPECT_NE(error.find(system.string() + " is not a JSON object"), std::string::npos) << error;
    EXPECT_NE(error.find("\nSettings file " + mFile.string() + " is not valid JSON"), std::string::npos)
        << "one line each: " << error;
}

TEST_F(SettingsTest, AMissingOrEmptyFileIsFine)
{
    for (const bool exists : {false, true}) {
        if (exists)
            WriteFile(mFile, " \n");
        std::string error = "stale";
        const auto settings = Settings::Load(mFile, {}, error);
        EXPECT_EQ(error, "");
        EXPECT_EQ(settings.Get("backend", "default"), "default");
    }
}

TEST_F(SettingsTest, TypedReadsFallBackOnTextTheyCannotRead)
{
    Settings settings;
    struct Case {
        const char* text;
        int asInt;
        double asDouble;
        int asBool;   // -1: the fallback
    };
    const Case cases[] = {
        {"12", 12, 12, -1},   {"-3", -3, -3, -1},  {"2.5", 9, 2.5, -1}, {"", 9, 9.5, -1},    {"x", 9, 9.5, -1},
        {"true", 9, 9.5, 1},  {"On", 9, 9.5, 1},   {"yes", 9, 9.5, 1},  {"1", 1, 1, 1},       {"0", 0, 0, 0},
        {"false", 9, 9.5, 0}, {"OFF", 9, 9.5, 0},  {"no", 9, 9.5, 0},   {"10 ", 9, 9.5, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        settings.Set("k", c.text);
        EXPECT_EQ(settings.GetInt("k", 9), c.asInt);
        EXPECT_DOUBLE_EQ(settings.GetDouble("k", 9.5), c.asDouble);
        EXPECT_EQ(settings.GetBool("k", true), c.asBool != 0);
        EXPECT_EQ(settings.GetBool("k", false), c.asBool == 1);
    }
    EXPECT_EQ(settings.GetInt("missing", 4), 4);
}

TEST_F(SettingsTest, DescribesItselfWithSecretsMasked)
{
    Settings settings;
    settings.Set("backend", "https://user:hunter2@example.test/api");
    settings.Set("store_key", "k3y");
    settings.Set("store_iv", "v3ctor");
    settings.Set("analytics_app_key", "abc");
    settings.Set("backend_password", "pw");
    settings.Set("auth_token", "tok");
    settings.Set("client_secret", "");
    settings.Set("log_level", "info");
    const std::string text = settings.Describe();
    for (const char* secret : {"hunter2", "k3y", "v3ctor", "abc", "=pw", "=tok"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in\n" << text;
    EXPECT_NE(text.find("log_level=info\n"), std::string::npos) << text;
    EXPECT_NE(text.find("backend=https://***@example.test/api\n"), std::string::npos) << text;
    EXPECT_NE(text.find("store_key=***\n"), std::string::npos) << text;
    EXPECT_NE(text.find("client_secret=\n"), std::string::npos) << text;
    EXPECT_EQ(Settings::VariableName("log_level"), "PARKFUSE_LOG_LEVEL");
}

} // namespace
} // namespace engine
