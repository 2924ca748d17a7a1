#pragma once

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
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
// in `instance`. None, with one log line, when no game runs, it quits, or the template is
// missing or lacks T.
template <class T>
T* InstantiateManager(engine::Handle<T>& instance, const std::string& path, bool keepAcrossScenes)
{
    if (T* live = LiveOf(instance))
        return live;
    engine::Application* app = SingletonHost::App();
    if (app == nullptr || SingletonHost::Quitting())
        return nullptr;
    const auto made = app->Templates().Instantiate(path);
    if (made.root == nullptr) {
        spdlog::error("No view template at {}", path);
        return nullptr;
    }
    T* manager = made.root->GetComponent<T>();
    if (manager == nullptr) {
        spdlog::error("The template {} lacks the component that manages it", path);
        made.root->Destroy();
        return nullptr;
    }
    if (keepAcrossScenes)
        made.root->KeepAcrossScenes();
    instance = manager;
    return manager;
}

} // namespace Vornhal
