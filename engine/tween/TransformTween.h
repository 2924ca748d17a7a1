#pragma once

#include "engine/scene/Geometry.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"

namespace engine {

class GameObject;

// Moves one value of an object from where it is at the first step to `to`:
//   WorldPosition     the pivot on the canvas (reference units)
//   AnchoredPosition  the pivot's offset from its anchors
//   Scale             x and y scale
//   Rotation          z degrees (to.x)
//   Alpha             0..1 (to.x) on every component of the object with a colour (Component::Alpha)
class TransformTween final : public Tween {
public:
    enum class Channel { WorldPosition, AnchoredPosition, Scale, Rotation, Alpha };

    TransformTween(GameObject& target, Channel channel, Vec2 to, float duration);

    bool TargetAlive() const override;
    Channel Which() const { return mChannel; }

protected:
    void Begin() override;
    void Update(float t) override;

private:
    Vec2 Read(GameObject& object) const;
    void Write(GameObject& object, Vec2 value) const;

    Handle<GameObject> mTarget;
    Channel mChannel;
    Vec2 mFrom{};
    Vec2 mTo;
};

} // namespace engine
