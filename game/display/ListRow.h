#pragma once

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateFactory.h"

#include <spdlog/spdlog.h>

#include <string>

namespace Vornhal {

// A list row made from the template at `path` as the last child of `content` and named `name`:
// its component T, or none (logged, and the half-made row removed) when the template is
// missing or lacks T.
template <class T>
T* MakeListRow(engine::GameObject& content, const std::string& path, const std::string& name)
{
    const auto made = content.App().Templates().Instantiate(path, &content);
    T* row = made.root != nullptr ? made.root->GetComponent<T>() : nullptr;
    if (row == nullptr) {
        spdlog::error("The row template {} is missing or lacks the component of {}", path, name);
        if (made.root != nullptr)
            made.root->Destroy();
        return nullptr;
    }
    made.root->SetName(name);
    return row;
}

} // namespace Vornhal
