#pragma once

#include "game/foundation/Singleton.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string_view>

namespace platform {
class AnalyticsSink;
}

namespace Vornhal {

// Forwards the game's analytics events to the analytics service (on the desktop: one JSON line
// each in analytics.jsonl of the data folder). Made on first use, which starts the service with
// the configuration's UmengAppId and the channel "GooglePlay".
class UmengManager : public Singleton<UmengManager> {
public:
    static constexpr const char* CHANNEL = "GooglePlay";

    UmengManager();
    ~UmengManager() override;

    // A counting event.
    void CountEvent(std::string_view eventId);
    // An event with a label.
    void LogEvent(std::string_view eventId, std::string_view value);
    void Load() {}

    // Every event sent in this run, oldest first (the driver's `events`).
    nlohmann::json Sent() const;

protected:
    void init() override;

private:
    std::unique_ptr<platform::AnalyticsSink> mSink;
};

} // namespace Vornhal
