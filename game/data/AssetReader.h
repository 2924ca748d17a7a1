#pragma once

#include "engine/app/Application.h"
#include "engine/resources/ResourceStore.h"
#include "game/foundation/SingletonHost.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <string>
#include <string_view>
#include <vector>

namespace Vornhal {

// Reads a data table through the services' application: T::FromJson of the asset at `path`,
// every data problem logged with the path. A missing asset (already logged by the resource
// store) or no application gives an empty table (`found` false).
template <class T>
T ReadTable(std::string_view path, bool* found = nullptr)
{
    engine::Application* app = SingletonHost::App();
    const auto asset = app != nullptr ? app->Resources().Json(path) : nullptr;
    if (found != nullptr)
        *found = asset != nullptr;
    if (!asset)
        return T{};
    std::vector<std::string> errors;
    T table = T::FromJson(*asset, errors);
    for (const auto& error : errors)
        spdlog::warn("{}: {}", path, error);
    return table;
}

} // namespace Vornhal
