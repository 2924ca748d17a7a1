/*
 * Turns the command line into LaunchOptions in two stages: CLI11 parses the flags, then Finish
 * checks what is left and copies setting flags into flagSettings, the map that is later laid over
 * the settings files. The data folder is settled last, and SettingsFilePath relies on it. A failed
 * stage prints one message to standard error and sets the exit code, so the caller only has to
 * stop. The window size helpers serve both the flags and the loaded settings.
 */
#include "engine/app/LaunchOptions.h"

#include "engine/app/DataFolder.h"
#include "engine/app/LaunchHelp.h"
#include "engine/app/Settings.h"
#include "engine/app/WallClock.h"
#include "engine/util/NumberText.h"
#include "engine/util/ProgramFolder.h"

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <iostream>

namespace engine {

namespace {

constexpr int kUsageError = 2;

bool IsSettingKey(std::string_view key)
{
    // An empty key is refused here because the loop below would let it through, as in "=5".
    if (key.empty())
        return false;
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// Checks what CLI11 cannot and moves the setting flags into flagSettings; empty on success.
std::string Finish(LaunchOptions& options, const std::vector<std::string>& sets, const std::string& seed,
                   const std::string& window, const std::string& assets)
{
    // These entries go in first, so a dedicated flag overwrites them: "--set log_level=info
    // --log-level debug" ends as debug. When a key is repeated, the last one wins.
    for (const auto& entry : sets) {
        const auto eq = entry.find('=');
        if (eq == std::string::npos || !IsSettingKey(std::string_view(entry).substr(0, eq)))
            return "--set takes key=value with a lower snake case key, not \"" + entry + "\"";
        // Split at the first "=", so the value may hold more of them: "a=b=c" stores "b=c" under
        // "a".
        options.flagSettings[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    if (!seed.empty()) {
        options.seed = ParseNumber<std::uint64_t>(seed);
        if (!options.seed)
            return "--seed takes a whole number from 0 to 18446744073709551615, not \"" + seed + "\"";
    }
    if (!window.empty())
        options.flagSettings["window"] = window;
    // --window and --set window=... alike.
    if (const auto it = options.flagSettings.find("window"); it != options.flagSettings.end()) {
        // Reads the map rather than the flag, so both spellings get the same check and both fill
        // windowWidth and windowHeight.
        const auto size = ParseWindowSize(it->second);
        if (!size)
            return "--window takes WIDTHxHEIGHT in pixels, such as 720x1280, not \"" + it->second + "\"";
        options.windowWidth = size->width;
        options.windowHeight = size->height;
    }
    // Only the check matters here; the text is kept and PrepareApplication parses it again for the
    // start time.
    if (!options.clock.empty() && !ParseLocalDateTime(options.clock))
        return "--clock takes a local date and time from the years 1678 to 2261, such as 2026-12-24T10:00:00, not \""
            + options.clock + "\"";
    // A script implies a headless run, so --script works without --headless.
    if (!options.script.empty())
        options.headless = true;
    if (!options.backend.empty())
        options.flagSettings["backend"] = options.backend;
    if (options.noBackend)
        options.flagSettings["no_backend"] = "true";
    if (!options.logLevel.empty())
        options.flagSettings["log_level"] = options.logLevel;
    if (!assets.empty())
        options.flagSettings["assets"] = assets;
    // The flag comes first, then the environment variable, then the default; a variable set to
    // nothing counts as unset.
    if (options.dataDir.empty()) {
        const char* env = std::getenv("PARKFUSE_DATA_DIR");
        options.dataDir = env != nullptr && *env != '\0' ? std::filesystem::path(env) : DefaultDataFolder();
    }
    return {};
}

} // namespace

std::optional<WindowSize> ParseWindowSize(std::string_view text)
{
    // "720x1280" splits at index 3 into 720 and 1280; a capital X works too. Each side must lie
    // between 1 and kMaxWindowSide, both included.
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return std::nullopt;
    const auto w = ParseNumber<int>(text.substr(0, x));
    const auto h = ParseNumber<int>(text.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > kMaxWindowSide || *h > kMaxWindowSide)
        return std::nullopt;
    return WindowSize{*w, *h};
}

WindowSize WindowSizeSetting(const Settings& settings)
{
    if (!settings.Has("window"))
        return {};
    const std::string text = settings.Get("window");
    if (const auto size = ParseWindowSize(text))
        return *size;
    // A bad size on the command line has already stopped the start, so this catches one from
    // another settings source; the game still opens, at the default size.
    spdlog::error("Setting window=\"{}\" is not a window size WIDTHxHEIGHT (1 to {} pixels a side); using the "
                  "default size",
                  text, kMaxWindowSide);
    return {};
}

std::optional<LaunchOptions> ParseLaunchOptions(int argc, const char* const* argv, int& exitCode)
{
    LaunchOptions options;
    std::vector<std::string> sets;
    std::string seed, window, assets;

    CLI::App app{"Parkfuse, a merge-and-earn car game.", "parkfuse"};
    app.set_version_flag("--version", std::string("parkfuse ") + PARKFUSE_VERSION);
    app.add_flag("--headless", options.headless, "Run without a window, driven by --script");
    app.add_option("--script", options.script, "Driver commands, one JSON object a line (\"-\": standard input)");
    app.add_option("--data-dir", options.dataDir, "Data folder (default $XDG_DATA_HOME/parkfuse)");
    app.add_option("--settings", options.settingsFile, "Settings file (default settings.json in the data folder)")
        ->check(CLI::ExistingFile);
    auto* backend = app.add_option("--backend", options.backend, "Backend base URL");
    auto* noBackend = app.add_flag("--no-backend", options.noBackend, "Play offline, without a backend");
    // CLI11 then rejects a command line that has both flags.
    backend->excludes(noBackend);
    app.add_option("--seed", seed, "Seed of the random numbers");
    app.add_option("--dt", options.dt, "Fixed frame time in seconds in headless runs")
        ->check(CLI::Range(1e-4, 10.0));
    app.add_option("--clock", options.clock, "Start of the device clock, local ISO-8601 (a fake clock)");
    app.add_option("--scene", options.scene, "Scene to start in");
    app.add_option("--log-level", options.logLevel, "trace, debug, info, warn, error or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "critical", "off"}));
    app.add_option("--window", window, "Window size WIDTHxHEIGHT");
    app.add_option("--assets", assets, "Asset folder");
    app.add_option("--set", sets, "Any setting, key=value (repeatable)");
    // Has to follow the last declaration: it walks the options declared so far and looks some up
    // by name.
    LaunchHelp::Describe(app);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help and --version by throwing as well, with exit code 0; real mistakes
        // carry another code, replaced below by kUsageError.
        if (e.get_exit_code() == 0) {
            exitCode = app.exit(e, std::cout, std::cerr);   // help or version, to standard output
            return std::nullopt;
        }
        std::cerr << "parkfuse: " << e.what() << "\nRun with --help for more information.\n";
        exitCode = kUsageError;
        return std::nullopt;
    }
    if (const std::string problem = Finish(options, sets, seed, window, assets); !problem.empty()) {
        std::cerr << "parkfuse: " << problem << "\nRun with --help for more information.\n";
        exitCode = kUsageError;
        return std::nullopt;
    }
    exitCode = 0;
    return options;
}

std::filesystem::path SettingsFilePath(const LaunchOptions& options)
{
    // Needs the dataDir that Finish fills in; while that is empty the result would be relative to
    // the working directory.
    return options.settingsFile.empty() ? options.dataDir / "settings.json" : options.settingsFile;
}

std::filesystem::path SystemSettingsFilePath(const std::filesystem::path& programFolder)
{
    std::error_code ec;
    // A program run from the build folder, or one whose folder is unknown, gets an empty path.
    // With the error code overload, a build folder that does not exist gives false instead of
    // throwing, and the installed path is used.
    if (programFolder.empty() || std::filesystem::equivalent(programFolder, PARKFUSE_BUILD_BIN_DIR, ec))
        return {};
    return (programFolder / PARKFUSE_INSTALLED_SETTINGS).lexically_normal();
}

} // namespace engine
