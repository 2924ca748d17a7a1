/*
 * Starts the program and turns the outcome into an exit code. Logging is set up before the
 * application is prepared, and the game's components are registered and the game started before
 * the first scene loads.
 */
#include "engine/app/Application.h"
#include "engine/app/Launch.h"
#include "engine/app/LaunchOptions.h"
#include "engine/app/Logging.h"
#include "engine/scene/SceneManager.h"
#include "game/GameComponents.h"
#include "game/GameStartup.h"

#include <spdlog/spdlog.h>

#include <exception>

int main(int argc, char** argv)
{
    int exitCode = 0;
    const auto options = engine::ParseLaunchOptions(argc, argv, exitCode);
    if (!options)
        return exitCode;
    engine::SetUpLogging(options->logLevel);
    try {
        std::string error;
        auto parts = engine::PrepareApplication(*options, error);
        if (!parts) {
            engine::ReportStartFailure(*options, error);
            return 1;
        }
        engine::Application app(std::move(*parts));
        Vornhal::RegisterGameComponents(app.Registry());
        Vornhal::StartGame(app);
        // Without a scene in the options the game opens on "Loading".
        app.Scenes().LoadScene(options->scene.empty() ? "Loading" : options->scene);
        return engine::RunApplication(app, *options);
    } catch (const std::exception& e) {
        // Covers preparation, start and the run itself, but not option parsing or logging setup.
        spdlog::critical("Parkfuse stopped: {}", e.what());
        return 1;
    }
}
