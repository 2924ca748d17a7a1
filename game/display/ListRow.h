#pragma once

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/ui/Button.h"

#include <spdlog/spdlog.h>

#include <cstddef>
#include <string>
#include <string_view>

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

// The same, named by its class and its place in the list ("ShopItem3").
template <class T>
T* MakeListRow(engine::GameObject& content, const std::string& path, const char* type, std::size_t index)
{
    return MakeListRow<T>(content, path, type + std::to_string(index));
}

// The button at `path` below a row, its clicks calling the row's `handler`; null (and recorded as
// an unresolved reference) when there is none.
template <class Row>
engine::Button* BindClick(Row& row, std::string_view path, void (Row::*handler)())
{
    engine::Button* button = row.template Require<engine::Button>(path);
    if (button != nullptr)
        button->AddClickListener([&row, handler] { (row.*handler)(); });
    return button;
}

} // namespace Vornhal
