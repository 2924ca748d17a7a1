/*
 * Searches a type's properties in binding order and builds components stamped with the type's
 * name.
 */
#include "engine/scene/ComponentType.h"

#include "engine/scene/Component.h"

namespace engine {

const ComponentType::Property* ComponentType::FindProperty(std::string_view name) const
{
    // If a name was bound twice, the first binding wins.
    for (const auto& p : mProperties)
        if (p.name == name)
            return &p;
    return nullptr;
}

std::unique_ptr<Component> ComponentType::Create() const
{
    auto component = mFactory();
    if (component)
        component->mTypeName = mName;
    return component;
}

} // namespace engine
