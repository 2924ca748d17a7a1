#include "game/backend/Pelmora.h"

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "game/foundation/SingletonHost.h"

#include <nlohmann/json.hpp>

namespace Vornhal {

Pelmora* Pelmora::Instance()
{
    static engine::Handle<Pelmora> instance;
    if (Pelmora* live = instance.Get(); live != nullptr && !live->IsDestroying())
        return live;
    engine::Application* app = SingletonHost::App();
    if (app == nullptr || app->Quitting())
        return nullptr;
    auto& object = app->Objects().CreateObject(OBJECT_NAME);
    object.KeepAcrossScenes();
    Pelmora& made = object.AddComponent<Pelmora>();
    instance = &made;
    return &made;
}

engine::Routine Pelmora::WaitForLogin(float /*timeout*/)
{
    // No backend to wait for in this stand-in.
    co_return;
}

nlohmann::json Pelmora::State() const
{
    return {{"loginCertify", LoginCertify},
            {"entrySwitch", EntrySwitch},
            {"userId", UserId},
            {"versionResult", versionResult},
            {"currencyAmount", CurrencyAmount}};
}

} // namespace Vornhal
