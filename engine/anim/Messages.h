#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

class GameObject;

// Delivers a named message from data (an animation event such as "HideSelf") to every component
// of the object, in order, through Component::HandleMessage. Returns how many handled it; a
// message nobody knows is logged as a warning (a misspelt name in a template).
std::size_t SendObjectMessage(GameObject& object, std::string_view name);

} // namespace engine
