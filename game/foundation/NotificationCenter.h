#pragma once

#include "game/foundation/NoticeHandler.h"
#include "game/foundation/Singleton.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Vornhal {

// The game's event bus: named notices (the constants of NoticeEvent), each with handlers called
// synchronously in registration order. Main thread only.
class NotificationCenter : public Singleton<NotificationCenter> {
public:
    // Appends a registration; the same handler twice is called twice.
    void On(std::string_view eventName, const NoticeHandler& handler);
    // Removes the last registration equal to `handler`; the name goes when its list empties.
    void Off(std::string_view eventName, const NoticeHandler& handler);
    // Calls the handlers registered when the call begins; On/Off inside a handler count from the
    // next emission on. A name nobody registered for is ignored.
    void Emit(std::string_view eventName, const NoticeArgs& payload = {});

    // Registrations under a name (0 when it has no entry).
    std::size_t Count(std::string_view eventName) const;
    bool Has(std::string_view eventName) const { return eventMap.find(eventName) != eventMap.end(); }

private:
    std::map<std::string, std::vector<NoticeHandler>, std::less<>> eventMap;
};

} // namespace Vornhal
