/*
 * Reads the simulation settings of one ad network and forces them into usable ranges. Read passes
 * each field's initial value to Bounded as the fallback, then overwrites the field with the
 * result.
 */
#include "platform/ads/SimAdSettings.h"

#include "engine/app/Settings.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {

namespace {
// The setting held within [low, high]; its default when it is not a finite number.
double Bounded(const engine::Settings& settings, const std::string& key, double fallback, double low, double high)
{
    const double value = settings.GetDouble(key, fallback);
    // NaN would pass through clamp unchanged, so it is caught first. With bounds 0 and 1, a value
    // of 1.7 becomes 1, while infinity gives the fallback.
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}
} // namespace

SimAdSettings SimAdSettings::Read(const engine::Settings& settings, std::string_view network)
{
    // A network named "demo" reads keys such as ads_demo_latency.
    const std::string prefix = "ads_" + std::string(network) + "_";
    SimAdSettings s;
    s.fillRate = Bounded(settings, prefix + "fill_rate", s.fillRate, 0.0, 1.0);
    s.failureRate = Bounded(settings, prefix + "failure_rate", s.failureRate, 0.0, 1.0);
    s.latency = Bounded(settings, prefix + "latency", s.latency, 0.0, 600.0);
    s.videoLength = Bounded(settings, prefix + "video_length", s.videoLength, 0.5, 600.0);
    return s;
}

} // namespace platform
