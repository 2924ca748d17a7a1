#pragma once

#include "game/foundation/Singleton.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

    // (event id, label) of every event of this run, oldest first; counting events have no label.
    const std::vector<std::pair<std::string, std::string>>& Sent() const { return mSent; }
    // The same as the analytics service got them (the driver's `events`).
    nlohmann::json Events() const;

protected:
    void init() override;

private:
    std::unique_ptr<platform::AnalyticsSink> mSink;
    std::vector<std::pair<std::string, std::string>> mSent;
};

} // namespace Vornhal
