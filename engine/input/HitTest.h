#pragma once

#include "engine/scene/Geometry.h"

namespace engine {

class Component;
class GameObject;
class ObjectTree;

// The topmost (last drawn) object with a live raycast-target graphic under `point` (reference
// units). Inactive objects, points outside a clipping ancestor and groups that do not block
// raycasts are skipped. None when nothing is hit.
GameObject* HitTest(const ObjectTree& tree, Vec2 point);

// True when `component` clips its children (a live Clipper).
bool ClipsChildren(const Component& component);

} // namespace engine
