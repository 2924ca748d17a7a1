/*
 * Checks how command line flags, the environment and settings files turn into launch options.
 * Parse returns options when the game should start; otherwise it returns nothing and exitCode
 * tells success (help, version) from a usage error (2). Some flags also land in flagSettings as
 * text, the layer that wins over the settings file. Tests that depend on PARKFUSE_DATA_DIR set or
 * clear it themselves, as it belongs to the whole process.
 */
#include "engine/app/LaunchOptions.h"

#include "engine/app/DataFolder.h"
#include "engine/app/Settings.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace engine {
namespace {

using testing_support::TempFolder;
using testing_support::WriteFile;

// Puts the program name in front, since the parser expects argv[0] there. The list is taken by
// value, so the caller's stays unchanged.
std::optional<LaunchOptions> Parse(std::vector<const char*> args, int& exitCode)
{
    args.insert(args.begin(), "parkfuse");
    return ParseLaunchOptions(static_cast<int>(args.size()), args.data(), exitCode);
}

TEST(LaunchOptionsTest, ReadsEveryFlag)
{
    // Starts at -1, a value the parser does not leave behind, so the checks on exitCode show that
    // it was written.
    int exitCode = -1;
    const auto options = Parse({"--headless", "--script", "-", "--data-dir", "/tmp/pf", "--settings", "/dev/null",
                                "--backend", "http://127.0.0.1:9", "--seed", "18446744073709551615", "--dt", "0.5",
                                "--clock", "2026-12-24T10:00:00", "--scene", "Main", "--log-level", "debug",
                                "--window", "360x640", "--assets", "/tmp/assets", "--set", "test_mode=true", "--set",
                                "empty="},
                               exitCode);
    ASSERT_TRUE(options.has_value());
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->script, "-");
    EXPECT_EQ(options->dataDir, "/tmp/pf");
    EXPECT_EQ(options->settingsFile, "/dev/null");
    EXPECT_EQ(SettingsFilePath(*options), "/dev/null");
    EXPECT_EQ(options->backend, "http://127.0.0.1:9");
    EXPECT_FALSE(options->noBackend);
    // The largest unsigned 64-bit number, which a signed or floating-point parse would not keep.
    EXPECT_EQ(options->seed, 18446744073709551615ull);
    EXPECT_DOUBLE_EQ(options->dt, 0.5);
    EXPECT_EQ(options->clock, "2026-12-24T10:00:00");
    EXPECT_EQ(options->scene, "Main");
    EXPECT_EQ(options->logLevel, "debug");
    EXPECT_EQ(options->windowWidth, 360);
    EXPECT_EQ(options->windowHeight, 640);
    // Flags that are also settings appear here under their setting names beside the --set pairs;
    // others, such as --seed and --scene, do not. A --set with nothing after the equals sign
    // stores an empty text.
    const std::map<std::string, std::string> settings = {{"backend", "http://127.0.0.1:9"},
                                                         {"log_level", "debug"},
                                                         {"window", "360x640"},
                                                         {"assets", "/tmp/assets"},
                                                         {"test_mode", "true"},
                                                         {"empty", ""}};
    EXPECT_EQ(options->flagSettings, settings);
}

// A program in the build tree (every test's) never reads an installed system's settings; an
// installed one reads its installation's etc/parkfuse.
TEST(LaunchOptionsTest, OnlyAnInstalledProgramHasSystemSettings)
{
    EXPECT_EQ(SystemSettingsFilePath(PARKFUSE_BIN_DIR), std::filesystem::path());
    // An unknown program folder gives no path either.
    EXPECT_EQ(SystemSettingsFilePath({}), std::filesystem::path());
    const auto installed = SystemSettingsFilePath("/opt/pf/games");
    EXPECT_EQ(installed.filename(), "settings.json");
    EXPECT_EQ(installed.parent_path().filename(), "parkfuse");
    EXPECT_EQ(installed.parent_path().parent_path().filename(), "etc");
    // The path holds no leftover dot-dot steps from the program's folder.
    EXPECT_EQ(installed, installed.lexically_normal());
}

TEST(LaunchOptionsTest, DefaultsAndImpliedFlags)
{
    // A value from the caller's environment would replace the default folder checked below.
    unsetenv("PARKFUSE_DATA_DIR");
    int exitCode = -1;
    auto options = Parse({}, exitCode);
    ASSERT_TRUE(options.has_value());
    EXPECT_FALSE(options->headless);
    EXPECT_EQ(options->dataDir, DefaultDataFolder());
    EXPECT_DOUBLE_EQ(options->dt, 1.0 / 60.0);
    EXPECT_FALSE(options->seed.has_value());
    EXPECT_TRUE(options->flagSettings.empty());
    EXPECT_EQ(SettingsFilePath(*options), DefaultDataFolder() / "settings.json");

    setenv("PARKFUSE_DATA_DIR", "/tmp/from-env", 1);
    options = Parse({"--script", "run.jsonl", "--no-backend"}, exitCode);
    // Parse has already read the variable, so it can go before the checks, where a failed ASSERT
    // would otherwise leave it set for later tests.
    unsetenv("PARKFUSE_DATA_DIR");
    ASSERT_TRUE(options.has_value());
    EXPECT_TRUE(options->headless);   // a script is only ever run headless
    EXPECT_EQ(options->dataDir, "/tmp/from-env");
    // Flags without a value are stored as the text "true".
    EXPECT_EQ(options->flagSettings.at("no_backend"), "true");
}

TEST(LaunchOptionsTest, HelpAndVersionExitAtOnceWithSuccess)
{
    int exitCode = -1;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Parse({"--version"}, exitCode).has_value());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "parkfuse " PARKFUSE_VERSION "\n");
    EXPECT_EQ(exitCode, 0);

    testing::internal::CaptureStdout();
    EXPECT_FALSE(Parse({"--help"}, exitCode).has_value());
    const std::string help = testing::internal::GetCapturedStdout();
    EXPECT_EQ(exitCode, 0);
    for (const char* flag : {"--headless", "--script", "--data-dir", "--no-backend", "--clock", "--set"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
    // Every option's description stands on the option's own line, with no CLI11 asides.
    EXPECT_EQ(help.find("Excludes"), std::string::npos) << help;
    EXPECT_EQ(help.find("Needs"), std::string::npos) << help;
    std::istringstream lines(help);
    // Option lines begin with two spaces and a dash. Searching from position 2 skips that indent,
    // so the next double space has to be the gap between the option and its description; a
    // description pushed to the next line would leave none.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("  -", 0) == 0) {
            EXPECT_NE(line.find("  ", 2), std::string::npos) << "no description beside: " << line;
        }
}

TEST(LaunchOptionsTest, BadFlagsExitWithAUsageError)
{
    // Besides plain syntax errors, these cover a clock beyond what a 64-bit nanosecond count can
    // hold (it ends in April 2262), bad window sizes through both --window and --set, flags that
    // exclude each other, a flag without its value, and a named settings file that does not exist.
    const std::vector<std::vector<const char*>> cases = {
        {"--unknown"},          {"stray"},
        {"--seed", "-1"},       {"--seed", "12x"},
        {"--dt", "0"},          {"--dt", "fast"},
        {"--window", "720"},    {"--window", "0x10"},
        {"--clock", "tomorrow"}, {"--clock", "9999-12-31T00:00:00"}, {"--clock", "2262-06-01T00:00:00"},
        {"--set", "window=0x0"}, {"--set", "window=big"}, {"--set", "window=-5x10"}, {"--window", "20000x100"},
        {"--log-level", "loud"},
        {"--set", "novalue"},   {"--set", "Bad Key=1"},
        {"--backend", "http://x", "--no-backend"}, {"--script"},
        {"--settings", "/nonexistent/settings.json"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.front());
        int exitCode = -1;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Parse(args, exitCode).has_value());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(exitCode, 2);
        // Finding the prefix at position 0 means the message opens with the program's name.
        EXPECT_EQ(err.rfind("parkfuse: ", 0), 0u) << err;
    }
}

// The window size is a setting like any other: settings file, environment, --window or --set.
TEST(LaunchOptionsTest, WindowSizeComesFromEveryLayer)
{
    int exitCode = -1;
    // Set through --set, the size still reaches windowWidth and windowHeight, just as with
    // --window.
    const auto options = Parse({"--set", "window=200x300"}, exitCode);
    ASSERT_TRUE(options.has_value());
    EXPECT_EQ(options->windowWidth, 200);
    EXPECT_EQ(options->windowHeight, 300);

    const TempFolder dir;
    const auto file = dir / "settings.json";
    const struct {
        const char* stored;
        int width, height;
    } cases[] = {
        {R"({"window": "360x640"})", 360, 640}, {R"({"window": "360X640"})", 360, 640},
        {R"({"window": "0x0"})", 0, 0},         {R"({"window": "720"})", 0, 0},
        {R"({"window": [720, 1280]})", 0, 0},   {R"({"other": 1})", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteFile(file, c.stored);
        std::string error;
        const auto settings = Settings::Load(file, {}, error);
        // A window value that makes no sense is not a load error; it is only dropped when the size
        // is read.
        ASSERT_EQ(error, "");
        const WindowSize size = WindowSizeSetting(settings);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
    WriteFile(file, R"({"window": "100x100"})");
    std::string error;
    // The file says 100 and the flag layer 640.
    EXPECT_EQ(WindowSizeSetting(Settings::Load(file, {{"window", "640x480"}}, error)).width, 640) << "the flag wins";
}

} // namespace
} // namespace engine
