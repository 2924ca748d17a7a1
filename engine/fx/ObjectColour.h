#pragma once

#include "engine/scene/Color.h"

namespace engine {

class GameObject;

// The colour of an object as fades and animations see it: the components that answer
// Component::Alpha / Tint (images, labels, group opacity). An object without one reads alpha 1.
float ObjectAlpha(const GameObject& object);
void SetObjectAlpha(const GameObject& object, float alpha);
void SetObjectTint(const GameObject& object, Color tint);

} // namespace engine
