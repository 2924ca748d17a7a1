#pragma once

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/ObjectTree.h"
#include "engine/scene/TemplateFactory.h"
#include "game/foundation/SingletonHost.h"

#include <spdlog/spdlog.h>

#include <string>

namespace Vornhal {

// The live component a handle holds, none once it (or its object) is being destroyed.
template <class T>
T* LiveOf(const engine::Handle<T>& handle)
{
    T* live = handle.Get();
    return live != nullptr && !live->IsDestroying() && !live->Object().IsDestroying() ? live : nullptr;
}

// The managers made on first use from a template (a new root object): its component T, kept
// in `instance`. None when no game runs or it quits. A template that is missing or lacks T is
// logged, and a bare object named `name` carrying T stands in, so that the game goes on (the
// manager then shows nothing but still takes and records its requests).
template <class T>
T* InstantiateManager(engine::Handle<T>& instance, const std::string& path, const std::string& name,
                      bool keepAcrossScenes)
{
    if (T* live = LiveOf(instance))
        return live;
    engine::Application* app = SingletonHost::App();
    if (app == nullptr || SingletonHost::Quitting())
        return nullptr;
    const auto made = app->Templates().Instantiate(path);
    T* manager = made.root != nullptr ? made.root->GetComponent<T>() : nullptr;
    engine::GameObject* root = made.root;
    if (manager == nullptr) {
        spdlog::error("{}: the template {} is missing or lacks its component; it works without views", name, path);
        if (root != nullptr)
            root->Destroy();
        root = &app->Objects().CreateObject(name);
        manager = &root->AddComponent<T>();
    }
    if (keepAcrossScenes)
        root->KeepAcrossScenes();
    instance = manager;
    return manager;
}

} // namespace Vornhal
