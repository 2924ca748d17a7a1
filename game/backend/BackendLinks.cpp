#include "game/backend/BackendLinks.h"

#include "game/backend/Pelmora.h"
#include "game/backend/UmengManager.h"
#include "game/services/BackendLink.h"

namespace Vornhal {

void BackendLinks::Install()
{
    BackendLink::Operations operations;
    operations.certifiedAmount = []() -> std::optional<double> {
        const Pelmora* client = Pelmora::Find();
        if (client != nullptr && client->LoginCertify)
            return client->CurrencyAmount;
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

} // namespace Vornhal
