#pragma once

#include <string>
#include <string_view>

namespace engine {
class Application;
}

namespace platform {
class SimAdStage;
struct SimAdSettings;
} // namespace platform

namespace platform::admob {

// The start of Google's (simulated) mobile ads package, and what its ad objects share.
class MobileAds {
public:
    MobileAds() = delete;
    static constexpr std::string_view NETWORK = "admob";

    static void Initialize(engine::Application& app, const std::string& appId);
    static bool Initialized(engine::Application& app);
    static SimAdSettings Settings(engine::Application& app);
    // The failure text of a load that brought nothing.
    static std::string FailureMessage(bool noFill, bool started);
};

} // namespace platform::admob
