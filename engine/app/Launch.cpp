#include "engine/app/Launch.h"

#include "engine/app/AppIdentity.h"
#include "engine/app/DataFolder.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/app/Logging.h"
#include "engine/app/ViewSystem.h"
#include "engine/app/WindowedRunner.h"
#include "engine/util/ProgramFolder.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace engine {

namespace {

// SDL 2.26 reads the window class (X11) and app id (Wayland) from the environment when its video
// starts; the desktop ties the windows to the desktop entry of that name. Set while no other
// thread runs yet, and never over the player's own choice.
void NameWindowsForTheDesktop()
{
    setenv("SDL_VIDEO_X11_WMCLASS", kAppId, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppId, 0);
    SDL_SetHint(SDL_HINT_APP_NAME, kAppTitle);
}

} // namespace

std::optional<ApplicationParts> PrepareApplication(const LaunchOptions& options, std::string& error)
{
    if (!options.headless)
        NameWindowsForTheDesktop();
    if (!EnsureFolder(options.dataDir, error))
        return std::nullopt;
    ApplicationParts parts;
    // Before the store opens: a second game on the same folder stops here.
    parts.folderLock = DataFolderLock::Acquire(options.dataDir, error);
    if (!parts.folderLock)
        return std::nullopt;
    std::string settingsError;
    const std::vector<std::filesystem::path> settingsFiles{SystemSettingsFilePath(ProgramFolder()),
                                                           SettingsFilePath(options)};
    parts.settings = Settings::Load(settingsFiles, options.flagSettings, settingsError);
    if (options.logLevel.empty() && parts.settings.Has("log_level"))
        SetUpLogging(parts.settings.Get("log_level"));
    // One line for each file that was not read; the defaults keep the game playable.
    for (std::size_t start = 0; start < settingsError.size();) {
        const std::size_t end = std::min(settingsError.find('\n', start), settingsError.size());
        spdlog::error("{}", settingsError.substr(start, end - start));
        start = end + 1;
    }
    spdlog::debug("Settings:\n{}", parts.settings.Describe());

    parts.prefs = PrefStore::Open(options.dataDir / "prefs.sqlite3", error);
    if (!parts.prefs)
        return std::nullopt;

    if (options.headless || !options.clock.empty()) {
        const auto start = options.clock.empty() ? std::optional(std::chrono::system_clock::now())
                                                 : ParseLocalDateTime(options.clock);
        if (!start) {
            error = "--clock takes a local date and time such as 2026-12-24T10:00:00";
            return std::nullopt;
        }
        parts.wallClock = std::make_unique<FakeWallClock>(*start);
        parts.wallClockFollowsFrames = true;
    }
    parts.seed = options.seed;
    parts.fixedDelta = options.dt;
    return parts;
}

void ReportStartFailure(const LaunchOptions& options, const std::string& error)
{
    spdlog::critical("{}", error);
    if (!options.headless)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kAppTitle, error.c_str(), nullptr);
}

int RunApplication(Application& app, const LaunchOptions& options)
{
    if (!options.headless) {
        const WindowSize window = WindowSizeSetting(app.Config());
        return WindowedRunner(app, window.width, window.height).Run();
    }
    if (options.script.empty()) {
        std::cerr << "parkfuse: --headless needs --script FILE (or - for standard input)\n";
        return 2;
    }
    // Drawing into a surface: screenshots and input work without a display. --window gives the
    // surface its size (to look at the letterboxing); the reference canvas size otherwise.
    const bool sized = options.windowWidth > 0 && options.windowHeight > 0;
    if (ViewSystem::Of(app) == nullptr)
        if (auto view = sized ? ViewSystem::CreateHeadless(app, options.windowWidth, options.windowHeight)
                              : ViewSystem::CreateHeadless(app))
            app.AddSystem(std::move(view));
    if (options.script == "-")
        return HeadlessRunner(app, std::cin, std::cout).Run();
    std::ifstream script(options.script);
    if (!script) {
        std::cerr << "parkfuse: cannot read the script " << options.script << "\n";
        return 2;
    }
    return HeadlessRunner(app, script, std::cout).Run();
}

} // namespace engine
