/*
 * Holds a non-owning pointer to the attached application and uses it to find or make the object
 * that carries the services.
 */
#include "game/foundation/SingletonHost.h"

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"

namespace Vornhal {

namespace {
engine::Application* gApp = nullptr;
}

void SingletonHost::Attach(engine::Application& app)
{
    gApp = &app;
}

void SingletonHost::Detach()
{
    gApp = nullptr;
}

engine::Application* SingletonHost::App()
{
    return gApp;
}

engine::GameObject* SingletonHost::Host(bool create)
{
    if (gApp == nullptr)
        return nullptr;
    auto& tree = gApp->Objects();
    // A root already marked for destruction is passed over, so a dying host is not handed out
    // again.
    for (std::size_t i = 0; i < tree.RootCount(); ++i) {
        auto& root = tree.Root(i);
        if (root.Name() == SINGLETON_NAME && !root.IsDestroying())
            return &root;
    }
    if (auto* found = tree.FindByName(SINGLETON_NAME); found != nullptr && !found->IsDestroying())
        return found;
    if (!create)
        return nullptr;
    auto& host = tree.CreateObject(std::string(SINGLETON_NAME));
    host.KeepAcrossScenes();
    return &host;
}

bool SingletonHost::Quitting()
{
    // With no application attached this must be true: Singleton::Instance() tests it before using
    // the pointer from Host, which would be null then.
    return gApp == nullptr || gApp->Quitting();
}

} // namespace Vornhal
