/*
 * Blends one channel of an object in a straight line from a start value read in Begin to the end
 * value given at construction; easing is already in the t that Update gets. Read and Write switch
 * on the same channel and carry single numbers in x, so the blend is the same Vec2 formula
 * throughout. The object is looked up through its handle at each use.
 */
#include "engine/tween/TransformTween.h"

#include "engine/fx/ObjectColour.h"
#include "engine/scene/GameObject.h"

namespace engine {

TransformTween::TransformTween(GameObject& target, Channel channel, Vec2 to, float duration)
    : Tween(duration), mTarget(&target), mChannel(channel), mTo(to)
{
}

bool TransformTween::TargetAlive() const
{
    const GameObject* target = mTarget.Get();
    return target != nullptr && !target->IsDestroying();
}

void TransformTween::Begin()
{
    // Read at the first step, not in the constructor, so a tween in a sequence starts from where
    // the ones before it left the object.
    if (GameObject* target = mTarget.Get())
        mFrom = Read(*target);
}

void TransformTween::Update(float t)
{
    if (GameObject* target = mTarget.Get())
        Write(*target, mFrom + (mTo - mFrom) * t);
}

Vec2 TransformTween::Read(GameObject& object) const
{
    RectTransform& rect = object.Transform();
    switch (mChannel) {
    case Channel::WorldPosition: return rect.WorldPosition();
    case Channel::AnchoredPosition: return rect.AnchoredPosition();
    case Channel::Scale: return rect.Scale();
    case Channel::Rotation: return {rect.Rotation(), 0.f};
    case Channel::Alpha: return {ObjectAlpha(object), 0.f};
    }
    return {};
}

void TransformTween::Write(GameObject& object, Vec2 value) const
{
    RectTransform& rect = object.Transform();
    switch (mChannel) {
    case Channel::WorldPosition: rect.SetWorldPosition(value); break;
    case Channel::AnchoredPosition: rect.SetAnchoredPosition(value); break;
    case Channel::Scale: rect.SetScale(value); break;
    case Channel::Rotation: rect.SetRotation(value.x); break;
    case Channel::Alpha: SetObjectAlpha(object, value.x); break;
    }
}

} // namespace engine
