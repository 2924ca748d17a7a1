#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Geometry.h"

namespace engine {
class ComponentRegistry;
class GameObject;
} // namespace engine

namespace Vornhal {

class PlaceCollider;

// One parking place: where its car view stands ("itemRoot") and its touch target. Type "CarPlace".
class CarPlace : public engine::Component {
public:
    static void Register(engine::ComponentRegistry& registry);

    int Place() const { return _place; }
    // Also numbers the touch target.
    void SetPlace(int place);
    // Where a car view of this place stands, on the canvas.
    engine::Vec2 ItemPlace() const;

    engine::GameObject* itemRoot = nullptr;
    PlaceCollider* placeCollider = nullptr;

protected:
    void OnCreated() override;

private:
    int _place = -1;
};

} // namespace Vornhal
