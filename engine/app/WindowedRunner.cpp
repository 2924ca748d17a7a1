#include "engine/app/WindowedRunner.h"

#include "engine/app/Application.h"
#include "engine/app/FrameClock.h"
#include "engine/app/ViewSystem.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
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
    const auto seconds = [](double s) { return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s)); };
    ViewSystem* view = ViewSystem::Of(mApp);
    auto reached = Clock::now(); // the wall time the game's frames have caught up with
    auto last = reached;
    while (!mApp.QuitRequested()) {
        const int fps = mApp.Clock().TargetFrameRate();
        const auto now = Clock::now();
        if (fps <= 0) {
            // As fast as possible: the real elapsed time, capped.
            mApp.RunFrame(std::min(std::chrono::duration<double>(now - last).count(), kMaxFrameTime));
            last = now;
            continue;
        }
        const auto step = seconds(1.0 / fps);
        if (now - reached > seconds(kMaxFrameTime))
            reached = now - seconds(kMaxFrameTime);
        while (reached + step <= now && !mApp.QuitRequested()) {
            mApp.RunFrame(1.0 / fps);
            reached += step;
        }
        const auto next = reached + step;
        if (view != nullptr && view->Still()) {
            // Input wakes the loop at once; its frame runs at the next step.
            const auto until = std::max(next, Clock::now() + seconds(kStillWait));
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            if (ms > 0 && SDL_WaitEventTimeout(nullptr, static_cast<int>(ms)) == 1)
                std::this_thread::sleep_until(next);
        } else {
            std::this_thread::sleep_until(next);
        }
    }
    mApp.Quit();
    return 0;
}

} // namespace engine
