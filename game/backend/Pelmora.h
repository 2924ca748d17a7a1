#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/backend/RespUserInfo.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace Vornhal {

// The backend client as the start-up sees it, on its own long-lived object "Pelmora". This
// stand-in logs nothing in and talks to no server: WaitForLogin ends at once and versionResult
// stays -1 (no reply) unless the setting stub_version_result says otherwise, so the game starts offline.
class Pelmora : public engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "Pelmora";
    // Setting: the versionResult the stand-in's login "reply" brings (unset: no reply).
    static constexpr const char* STUB_VERSION_RESULT = "stub_version_result";

    bool LoginCertify = false;
    bool EntrySwitch = false;
    std::string UserId;
    double CurrencyAmount = 0;
    // 1: the login reply named a newer app version; 0: it did not; -1: no reply yet.
    int versionResult = -1;
    // Set after the first user-information reply; the stand-in never gets one.
    bool UserInfoLoaded = false;
    RespUserInfo UserInfo;
    // Names of the cash-out products; the main screen's exchange notices pick from them.
    std::vector<std::string> mProductNames;

    // Made on first use on its object, kept across scenes; none when no application is attached
    // or it quits.
    static Pelmora* Instance();

    // Ends when time sync, registration and login have run, or after `timeout` seconds.
    engine::Routine WaitForLogin(float timeout);

    // The backend currency code: the configuration's (its test code in test mode).
    std::string CurrencyKey() const;
    // Reports one change of the diamond balance (negative: a spend). Does nothing while the login
    // is not certified, which in this stand-in it never is.
    void SyncData(float value, const std::string& source);

    // The live instance without making one.
    static Pelmora* Find();

    // The driver's "backend" state of `client`; a client not started yet reads as fresh.
    static nlohmann::json State(const Pelmora* client);
};

} // namespace Vornhal
