#pragma once

#include <string_view>

namespace engine {
class Settings;
}

namespace platform {

// How one simulated network behaves, from the settings "ads_<network>_fill_rate" (0..1, share of
// loads that bring an ad), "ads_<network>_failure_rate" (0..1, share that fail outright),
// "ads_<network>_latency" (seconds a load takes) and "ads_<network>_video_length" (seconds).
struct SimAdSettings {
    double fillRate = 1.0;
    double failureRate = 0.0;
    double latency = 0.5;
    double videoLength = 10.0;

    static SimAdSettings Read(const engine::Settings& settings, std::string_view network);
};

} // namespace platform
