/*
 * Fills two maps on registration, name to component type and C++ type to name, and answers a
 * failed lookup with null or an empty string.
 */
#include "engine/scene/ComponentRegistry.h"

#include <spdlog/spdlog.h>

namespace engine {

void ComponentRegistry::Add(std::unique_ptr<ComponentType> type, std::type_index index)
{
    const std::string name = type->Name();
    if (mTypes.count(name) != 0)
        spdlog::warn("Component type \"{}\" registered twice; the later one counts", name);
    // Replacing an entry destroys the earlier ComponentType, so pointers from Find and references
    // from Register to it become invalid.
    mTypes[name] = std::move(type);
    mNames[index] = name;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const
{
    const auto it = mTypes.find(name);
    return it == mTypes.end() ? nullptr : it->second.get();
}

std::string ComponentRegistry::NameOf(const std::type_info& type) const
{
    const auto it = mNames.find(std::type_index(type));
    return it == mNames.end() ? std::string() : it->second;
}

} // namespace engine
