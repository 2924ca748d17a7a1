#pragma once

#include <typeinfo>
#include <unordered_map>

namespace engine {

// dynamic_cast<T*> of a component, remembering for each concrete type whether it is a T at all:
// the draw and layout passes ask every component of the tree each frame, and a failed cast
// across a class with several bases walks its whole hierarchy.
template <class T, class C>
T* ComponentCast(C& component)
{
    thread_local std::unordered_map<const std::type_info*, bool> isT;
    const std::type_info* type = &typeid(component);
    auto it = isT.find(type);
    if (it == isT.end())
        it = isT.emplace(type, dynamic_cast<T*>(&component) != nullptr).first;
    return it->second ? dynamic_cast<T*>(&component) : nullptr;
}

} // namespace engine
