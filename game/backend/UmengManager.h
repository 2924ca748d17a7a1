#pragma once

#include "game/foundation/Singleton.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vornhal {

// Forwards the game's analytics events. This first form logs them and keeps them for the run;
// sending them on is the analytics service's own step.
class UmengManager : public Singleton<UmengManager> {
public:
    // A counting event.
    void CountEvent(std::string_view eventId);
    // An event with a label.
    void LogEvent(std::string_view eventId, std::string_view value);

    // (event id, label) of every event so far, oldest first; counting events have an empty label.
    const std::vector<std::pair<std::string, std::string>>& Sent() const { return mSent; }

private:
    std::vector<std::pair<std::string, std::string>> mSent;
};

} // namespace Vornhal
