#pragma once

#include "engine/scene/Geometry.h"
#include "engine/tween/ParallelTween.h"
#include "engine/tween/SequenceTween.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/TweenHandle.h"

#include <functional>
#include <memory>

namespace engine {

class GameObject;

// Ready-made tweens (default ease out-quad; durations in seconds; positions in reference units).
//
//     RunTween(card, Sequence(MoveAnchoredTo(card, {0, -40}, 0.3f), FadeTo(card, 0.f, 0.2f)))
//         ... or tween->OnComplete([&] { ... }) before running it.
std::unique_ptr<TransformTween> MoveTo(GameObject& target, Vec2 world, float duration);
std::unique_ptr<TransformTween> MoveAnchoredTo(GameObject& target, Vec2 anchored, float duration);
std::unique_ptr<TransformTween> ScaleTo(GameObject& target, Vec2 scale, float duration);
std::unique_ptr<TransformTween> ScaleTo(GameObject& target, float scale, float duration);
std::unique_ptr<TransformTween> RotateTo(GameObject& target, float degrees, float duration);
// Alpha of every component of the object with a colour (images, labels, group opacity).
std::unique_ptr<TransformTween> FadeTo(GameObject& target, float alpha, float duration);
// A wait, and an instant call (both useful inside sequences).
std::unique_ptr<Tween> Delay(float seconds);
std::unique_ptr<Tween> Call(std::function<void()> action);

template <class... Tweens>
std::unique_ptr<SequenceTween> Sequence(Tweens&&... steps)
{
    auto sequence = std::make_unique<SequenceTween>();
    (sequence->Add(std::forward<Tweens>(steps)), ...);
    return sequence;
}

template <class... Tweens>
std::unique_ptr<ParallelTween> Parallel(Tweens&&... parts)
{
    auto parallel = std::make_unique<ParallelTween>();
    (parallel->Add(std::forward<Tweens>(parts)), ...);
    return parallel;
}

// Runs the tween on `host`'s TweenRunner: it pauses while `host` is inactive and dies with it.
TweenHandle RunTween(GameObject& host, std::unique_ptr<Tween> tween);

} // namespace engine
