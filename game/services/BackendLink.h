#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Vornhal {

// The economy's calls into the backend client and the analytics service. Those sit a layer above
// the board and the services, so they install their operations here at start-up; until then (and
// in tests that install none) diamond changes stay local and events go nowhere.
class BackendLink {
public:
    BackendLink() = delete;

    struct Operations {
        // The backend's cached currency balance while its login is certified; none otherwise.
        std::function<std::optional<double>()> certifiedAmount;
        // One change of the diamond balance (negative for a spend) with its source label.
        std::function<void(float value, const std::string& source)> syncData;
        // An analytics event with a label.
        std::function<void(const std::string& eventId, const std::string& value)> logEvent;
        // A counting analytics event.
        std::function<void(const std::string& eventId)> countEvent;
        // Players this one has invited, once the backend's user information is loaded; none before.
        std::function<std::optional<int>()> inviteAmount;
    };

    // Replaces every operation; an empty one does nothing.
    static void Install(Operations operations);

    static std::optional<double> CertifiedAmount();
    static void SyncData(float value, const std::string& source);
    static void LogEvent(std::string_view eventId, std::string_view value);
    static void CountEvent(std::string_view eventId);
    static std::optional<int> InviteAmount();
};

} // namespace Vornhal
