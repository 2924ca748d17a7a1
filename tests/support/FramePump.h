#pragma once

#include "engine/app/Application.h"

#include <chrono>
#include <functional>
#include <thread>

namespace testing_support {

// Runs frames of `dt` until `done` holds or `seconds` of real time have passed (network replies
// arrive in real time, however fast the frames run); true when it held.
inline bool PumpUntil(engine::Application& app, const std::function<bool()>& done, double seconds = 5,
                      double dt = 1.0 / 60.0)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        app.RunFrame(dt);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace testing_support
