/*
 * Hands the game services a set of callbacks through BackendLink, which lead to the backend client
 * and the analytics manager. Each callback looks its target up at the moment of the call, so the
 * links can be installed before the client exists. The full start-up sets the links first, then
 * the driver command and the device bridge, and starts the client last.
 */
#include "game/backend/BackendLinks.h"

#include "engine/app/Application.h"
#include "engine/app/AutomationDriver.h"
#include "game/backend/DeviceHelper.h"
#include "game/backend/Pelmora.h"
#include "game/backend/RecommendPlace.h"
#include "game/backend/UmengManager.h"
#include "game/services/BackendLink.h"

#include <nlohmann/json.hpp>

namespace Vornhal {

void BackendLinks::Install()
{
    BackendLink::Operations operations;
    // Find, not Instance: asking for the amount must not create a client. No value means there is
    // no certified login, which is different from a balance of 0.
    operations.certifiedAmount = []() -> std::optional<double> {
        const Pelmora* client = Pelmora::Find();
        // The service's balance and what it has not counted yet: a reward never vanishes
        // while its change waits to be sent.
        if (client != nullptr && client->LoginCertify)
            return client->CurrencyAmount + client->PendingDiamonds();
        return std::nullopt;
    };
    operations.syncData = [](float value, const std::string& source) {
        if (Pelmora* client = Pelmora::Instance())
            client->SyncData(value, source);
    };
    operations.logEvent = [](const std::string& eventId, const std::string& value) {
        if (UmengManager* analytics = UmengManager::Instance())
            analytics->LogEvent(eventId, value);
    };
    operations.countEvent = [](const std::string& eventId) {
        if (UmengManager* analytics = UmengManager::Instance())
            analytics->CountEvent(eventId);
    };
    operations.inviteAmount = []() -> std::optional<int> {
        const Pelmora* client = Pelmora::Find();
        if (client != nullptr && client->UserInfoLoaded)
            return client->UserInfo.inviteAmount;
        return std::nullopt;
    };
    BackendLink::Install(std::move(operations));
}

void BackendLinks::Install(engine::Application& app)
{
    Install();
    // Without a manager the reply still holds an `events` array, an empty one, so the driver reads
    // the same shape either way.
    app.Driver().Register("events", [](const nlohmann::json&) {
        const UmengManager* analytics = UmengManager::Instance();
        return nlohmann::json{{"events", analytics != nullptr ? analytics->Events() : nlohmann::json::array()}};
    });
    DeviceHelper::init();
    Pelmora::_Init();
}

void BackendLinks::RegisterComponents(engine::ComponentRegistry& registry)
{
    RecommendPlace::Register(registry);
}

} // namespace Vornhal
