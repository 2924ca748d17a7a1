#include "game/backend/Pelmora.h"

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "game/ads/AdsManager.h"
#include "game/data/GameConfig.h"
#include "game/foundation/SingletonHost.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace Vornhal {

namespace {
engine::Handle<Pelmora> gInstance;
}

Pelmora* Pelmora::Find()
{
    Pelmora* live = gInstance.Get();
    return live != nullptr && !live->IsDestroying() ? live : nullptr;
}

Pelmora* Pelmora::Instance()
{
    if (Pelmora* live = Find())
        return live;
    engine::Application* app = SingletonHost::App();
    if (app == nullptr || app->Quitting())
        return nullptr;
    auto& object = app->Objects().CreateObject(OBJECT_NAME);
    object.KeepAcrossScenes();
    Pelmora& made = object.AddComponent<Pelmora>();
    gInstance = &made;
    return &made;
}

engine::Routine Pelmora::WaitForLogin(float /*timeout*/)
{
    // No backend to wait for in this stand-in. The setting plays the login reply's version
    // verdict, so the update panel can be reached in headless runs.
    versionResult = App().Config().GetInt(STUB_VERSION_RESULT, versionResult);
    // No ads list without a backend: the ads manager takes its local accounts (not when the
    // run ends at the update panel).
    if (AdsManager* ads = versionResult != 1 ? AdsManager::Instance() : nullptr)
        ads->Load();
    co_return;
}

std::string Pelmora::CurrencyKey() const { return GameConfig::Instance().PelmoraCurrency; }

void Pelmora::SyncData(float value, const std::string& source)
{
    if (!LoginCertify)
        return;
    spdlog::debug("SyncData {} {}", value, source);
}

nlohmann::json Pelmora::State(const Pelmora* client)
{
    if (client == nullptr)
        return {{"loginCertify", false}, {"entrySwitch", false}, {"userId", ""}, {"versionResult", -1},
                {"currencyAmount", 0.0}};
    return {{"loginCertify", client->LoginCertify},
            {"entrySwitch", client->EntrySwitch},
            {"userId", client->UserId},
            {"versionResult", client->versionResult},
            {"currencyAmount", client->CurrencyAmount}};
}

} // namespace Vornhal
