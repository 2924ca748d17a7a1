/*
 * Builds tweens and hands them to the runner of a host object. The transform helpers differ only
 * in the channel and in how they pack the end value into a Vec2, then share Make. Building a tween
 * changes nothing on the target: its start value is read once a runner steps it.
 */
#include "engine/tween/Tweens.h"

#include "engine/tween/TweenRunner.h"

namespace engine {
namespace {

std::unique_ptr<TransformTween> Make(GameObject& target, TransformTween::Channel channel, Vec2 to, float duration)
{
    return std::make_unique<TransformTween>(target, channel, to, duration);
}

} // namespace

std::unique_ptr<TransformTween> MoveTo(GameObject& target, Vec2 world, float duration)
{
    return Make(target, TransformTween::Channel::WorldPosition, world, duration);
}

std::unique_ptr<TransformTween> MoveAnchoredTo(GameObject& target, Vec2 anchored, float duration)
{
    return Make(target, TransformTween::Channel::AnchoredPosition, anchored, duration);
}

std::unique_ptr<TransformTween> ScaleTo(GameObject& target, Vec2 scale, float duration)
{
    return Make(target, TransformTween::Channel::Scale, scale, duration);
}

std::unique_ptr<TransformTween> ScaleTo(GameObject& target, float scale, float duration)
{
    return ScaleTo(target, Vec2{scale, scale}, duration);
}

std::unique_ptr<TransformTween> RotateTo(GameObject& target, float degrees, float duration)
{
    // Rotation uses only x when read and written, so y is filler; FadeTo packs alpha the same way.
    return Make(target, TransformTween::Channel::Rotation, {degrees, 0.f}, duration);
}

std::unique_ptr<TransformTween> FadeTo(GameObject& target, float alpha, float duration)
{
    return Make(target, TransformTween::Channel::Alpha, {alpha, 0.f}, duration);
}

std::unique_ptr<Tween> Delay(float seconds)
{
    return std::make_unique<Tween>(seconds);
}

std::unique_ptr<Tween> Call(std::function<void()> action)
{
    // A zero-length tween finishes in its first step and returns the whole dt, so in a sequence
    // the call takes no time from the next child.
    auto tween = std::make_unique<Tween>(0.f);
    tween->OnComplete(std::move(action));
    return tween;
}

TweenHandle RunTween(GameObject& host, std::unique_ptr<Tween> tween)
{
    return TweenRunner::Of(host).Run(std::move(tween));
}

} // namespace engine
