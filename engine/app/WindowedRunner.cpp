#include "engine/app/WindowedRunner.h"

#include "engine/app/Application.h"
#include "engine/app/FrameClock.h"
#include "engine/app/ViewSystem.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace engine {

namespace {

constexpr const char* kNoDisplay = "No display found; to run without a window: parkfuse --headless --script FILE";

// SDL falls back to its window-less drivers when there is no display; only an explicit choice of
// one (SDL_VIDEODRIVER) counts as a display then.
bool HasDisplay()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr)
        return false;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy")
        return true;
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    return chosen != nullptr && name == chosen;
}

} // namespace

int WindowedRunner::Run()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || !HasDisplay()) {
        spdlog::debug("SDL video: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        std::puts(kNoDisplay);
        return 0;
    }
    // The window lives as long as the application; SDL goes after both, when the program ends.
    std::atexit(SDL_Quit);
    if (ViewSystem::Of(mApp) == nullptr) {
        auto window = ViewSystem::OpenWindow(mApp, mWidth > 0 ? mWidth : 450, mHeight > 0 ? mHeight : 800);
        if (!window) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            std::puts(kNoDisplay);
            return 0;
        }
        mApp.AddSystem(std::move(window));
    }
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!mApp.QuitRequested()) {
        const auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        if (dt > kMaxFrameTime)
            dt = kMaxFrameTime;
        mApp.RunFrame(dt);
        if (const int fps = mApp.Clock().TargetFrameRate(); fps > 0) {
            const auto next = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(next);
        }
    }
    mApp.Quit();
    return 0;
}

} // namespace engine
