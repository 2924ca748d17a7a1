#include "engine/app/NetSystem.h"

#include "engine/app/Application.h"
#include "engine/app/FrameClock.h"
#include "engine/app/ViewSystem.h"

namespace engine {

NetSystem& NetSystem::Of(Application& app)
{
    if (auto* found = app.FindSystem<NetSystem>())
        return *found;
    return static_cast<NetSystem&>(app.AddSystem(std::make_unique<NetSystem>()));
}

void NetSystem::OnInput(Application& app)
{
    if (mClient.InFlight() > 0) {
        const ViewSystem* view = ViewSystem::Of(app);
        if (view != nullptr && view->Headless())
            mClient.Wait(static_cast<int>(app.Clock().Delta() * 1000.f));
    }
    mClient.Poll();
}

} // namespace engine
