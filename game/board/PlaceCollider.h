#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Geometry.h"

namespace engine {
class ComponentRegistry;
class GameObject;
} // namespace engine

namespace Vornhal {

// The touch target of a board place, of the track (999) or of the recycle area (9999): its
// object's rect. Type "PlaceCollider", property "place".
class PlaceCollider : public engine::Component {
public:
    static void Register(engine::ComponentRegistry& registry);

    bool Contains(engine::Vec2 world) const;
    // The topmost (last in tree order) live target under `world` below `root`, or none.
    static PlaceCollider* HitTest(engine::GameObject& root, engine::Vec2 world);

    int place = -1;
};

} // namespace Vornhal
