#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Settings;

struct LaunchOptions {
    bool headless = false;
    std::string script;                 // --script FILE or "-" (stdin)
    std::filesystem::path dataDir;      // --data-dir (default DefaultDataFolder())
    std::filesystem::path settingsFile; // --settings
    std::string backend;                // --backend URL
    bool noBackend = false;             // --no-backend
    std::optional<std::uint64_t> seed;  // --seed N
    double dt = 1.0 / 60.0;             // --dt SECONDS
    std::string clock;                  // --clock ISO-8601 (start of the device clock; implies a FakeWallClock)
    std::string scene;                  // --scene NAME (start scene; default chosen by the game)
    std::string logLevel;               // --log-level trace|debug|info|warn|error|off
    int windowWidth = 0, windowHeight = 0; // --window WxH or --set window=WxH
    std::map<std::string, std::string> flagSettings; // every flag above that is a setting, plus --set key=value
};

// Returns nullopt when the program should exit at once (help, version, bad flags) with `exitCode`.
// Help and version go to standard output, errors to standard error. A --settings file must exist.
std::optional<LaunchOptions> ParseLaunchOptions(int argc, const char* const* argv, int& exitCode);

struct WindowSize {
    int width = 0, height = 0; // 0 x 0: the runner's own default
};
inline constexpr int kMaxWindowSide = 16384;

// "720x1280"; none unless both sides are whole numbers from 1 to kMaxWindowSide.
std::optional<WindowSize> ParseWindowSize(std::string_view text);
// The "window" setting from any layer (file, PARKFUSE_WINDOW, --window, --set); the default size
// when it is unset, and, with one error line, when it is no window size.
WindowSize WindowSizeSetting(const Settings& settings);

// --settings, or settings.json in the data folder.
std::filesystem::path SettingsFilePath(const LaunchOptions& options);
// The system-wide settings below the player's: parkfuse/settings.json in the configuration folder
// of the installation (/etc for a program in /usr/games), found from the program's folder; none
// for a program in the build tree.
std::filesystem::path SystemSettingsFilePath(const std::filesystem::path& programFolder);

} // namespace engine
