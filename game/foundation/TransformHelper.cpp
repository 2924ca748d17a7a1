/*
 * Moves, scales and turns objects over several frames, and converts between screen and canvas
 * coordinates. MoveTo and ScaleTo share one loop driven by speed, while the 2D routines run for a
 * duration and set the exact target at the end. Each of these routines holds its object by handle,
 * ends without the callback if the object goes away, and otherwise calls it last. The conversions
 * are plain arithmetic on two sizes; the canvas overloads only look those sizes up.
 */
#include "game/foundation/TransformHelper.h"

#include "engine/app/Application.h"
#include "engine/app/FrameClock.h"
#include "engine/app/ViewSystem.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/routine/Waits.h"
#include "engine/scene/Handle.h"
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vornhal {

using engine::GameObject;
using engine::Handle;
using engine::Routine;
using engine::Vec2;

namespace {

// Canvas units are reference pixels: a thousandth of one is invisible, and a tighter test could
// never be met after a world position has gone through the parents' transforms.
constexpr float kArrivedDistance = 1e-3f;

float Length(Vec2 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Unity-style MoveTowards: at most `step` closer, exactly on `target` when within reach.
Vec2 MoveTowards(Vec2 current, Vec2 target, float step)
{
    const Vec2 d = target - current;
    const float distance = Length(d);
    // Also keeps a zero distance away from the division below. With 10 to go and a step of 3, the
    // result lies 0.3 of the way along.
    if (distance <= step || distance == 0.f)
        return target;
    return current + d * (step / distance);
}

float FrameDelta(const GameObject& obj)
{
    return obj.App().Clock().Delta();
}

using Getter = Vec2 (*)(const GameObject&);
using Setter = void (*)(GameObject&, Vec2);

// The getter and setter choose which property is driven. They are plain function pointers, so they
// hold no captured state that could expire during a wait.
Routine MoveValueTo(GameObject& obj, Vec2 target, float speed, TransformHelper::Callback callback, Getter get,
                    Setter set)
{
    Handle<GameObject> moved(&obj);
    // The value is read anew each frame, so changes made elsewhere are taken into account. Speed
    // must be positive: with 0 or less the loop makes no headway and ends only if the object goes
    // away or something else brings it to the target.
    while (moved && Length(get(*moved) - target) > kArrivedDistance) {
        set(*moved, MoveTowards(get(*moved), target, speed * FrameDelta(*moved)));
        co_await engine::WaitNextFrame();
    }
    // The object may have gone during the last wait, so the handle is tested again before it is
    // used.
    if (!moved)
        co_return;
    set(*moved, target);
    if (callback)
        callback();
}

} // namespace

Routine TransformHelper::MoveTo(GameObject& obj, Vec2 target, float speed, Callback callback)
{
    return MoveValueTo(
        obj, target, speed, std::move(callback), [](const GameObject& o) { return o.Transform().WorldPosition(); },
        [](GameObject& o, Vec2 v) { o.Transform().SetWorldPosition(v); });
}

Routine TransformHelper::ScaleTo(GameObject& obj, Vec2 target, float speed, Callback callback)
{
    return MoveValueTo(
        obj, target, speed, std::move(callback), [](const GameObject& o) { return o.Transform().Scale(); },
        [](GameObject& o, Vec2 v) { o.Transform().SetScale(v); });
}

Routine TransformHelper::MoveTo2D(GameObject& obj, Vec2 target, float duration, Callback callback)
{
    Handle<GameObject> moved(&obj);
    // Fixed once from the starting position: 100 units in 2 seconds give 50 per second. A duration
    // of 0 or less avoids the division, skips the loop and goes straight to the target.
    const Vec2 velocity = duration > 0.f ? (target - obj.Transform().AnchoredPosition()) * (1.f / duration) : Vec2{};
    while (duration > 0.f) {
        if (!moved)
            co_return;
        const float dt = FrameDelta(*moved);
        duration -= dt;
        // Added to the present position, so a shift made elsewhere during the move stays until the
        // final placement.
        moved->Transform().SetAnchoredPosition(moved->Transform().AnchoredPosition() + velocity * dt);
        co_await engine::WaitEndOfFrame();
    }
    if (!moved)
        co_return;
    // The last frame rarely ends exactly on time: a duration of 0.1 with frames of 0.06 covers
    // 120% of the way, and this puts the object back on the target.
    moved->Transform().SetAnchoredPosition(target);
    if (callback)
        callback();
}

Routine TransformHelper::RotateTo2D(GameObject& obj, float angle, float duration, Callback callback)
{
    Handle<GameObject> turned(&obj);
    angle = WrapAngle(angle);
    const float current = WrapAngle(obj.Transform().Rotation());
    obj.Transform().SetRotation(current);
    // Turns only toward growing angles, not the short way: 350 to 10 is a turn of 20, but 10 to
    // 350 is one of 340. Both angles are wrapped first, so the turn lies in [0, 360).
    const float turn = angle < current ? angle - current + 360.f : angle - current;
    const float speed = duration > 0.f ? turn / duration : 0.f;
    while (duration > 0.f) {
        if (!turned)
            co_return;
        const float dt = FrameDelta(*turned);
        duration -= dt;
        float z = turned->Transform().Rotation() + dt * speed;
        if (z > 360.f)
            z -= 360.f;
        turned->Transform().SetRotation(z);
        co_await engine::WaitEndOfFrame();
    }
    if (!turned)
        co_return;
    turned->Transform().SetRotation(angle);
    if (callback)
        callback();
}

Vec2 TransformHelper::ScreenToAnchoredPoint(Vec2 referenceSize, Vec2 screenSize, Vec2 screenP)
{
    // Measures from the screen's centre and rescales. With a reference of 1000x500 and a screen of
    // 2000x1000, the point (1500, 250) becomes (250, -125). Neither screen side may be 0.
    return {referenceSize.x * (screenP.x - screenSize.x / 2.f) / screenSize.x,
            referenceSize.y * (screenP.y - screenSize.y / 2.f) / screenSize.y};
}

Vec2 TransformHelper::AnchoredPointToScreen(Vec2 referenceSize, Vec2 screenSize, Vec2 anchoredPoint)
{
    // The inverse: 250 / 1000 + 0.5 is 0.75, times 2000 gives 1500 again. Here the reference sides
    // must not be 0.
    return {(anchoredPoint.x / referenceSize.x + 0.5f) * screenSize.x,
            (anchoredPoint.y / referenceSize.y + 0.5f) * screenSize.y};
}

engine::Rect TransformHelper::UIRectToScreenRect(Vec2 referenceSize, Vec2 screenSize, engine::Rect uiRect)
{
    // Both corners are converted and the size is taken from their difference, as the half-screen
    // shift belongs to points and must not enter a size.
    const Vec2 a = AnchoredPointToScreen(referenceSize, screenSize, uiRect.Min());
    const Vec2 b = AnchoredPointToScreen(referenceSize, screenSize, uiRect.Max());
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

void TransformHelper::FixedSize(GameObject& src, Vec2 container, bool canExpand)
{
    const Vec2 size = src.Transform().RectSize();
    if (size.x <= 0.f || size.y <= 0.f)
        return; // an empty rect has no scale that fits it
    // The smaller ratio makes both sides fit: 200x100 in a container of 100x100 gets 0.5. Without
    // canExpand the scale stops at 1, so a small object is not enlarged.
    float s = std::min(container.x / size.x, container.y / size.y);
    if (!canExpand)
        s = std::min(1.f, s);
    src.Transform().SetScale(s);
}

float TransformHelper::Angle360(Vec2 from, Vec2 to)
{
    const Vec2 d = to - from;
    const float length = Length(d);
    if (length == 0.f)
        return 0.f;
    // Rounding can push the quotient just past 1, where acos would give NaN.
    const float cosine = std::clamp(d.y / length, -1.f, 1.f); // dot with up (0, 1)
    const float a = std::acos(cosine) * 180.f / std::numbers::pi_v<float>;
    // The arccosine covers only 0 to 180, so the side decides the rest. Angles grow
    // counter-clockwise from up: a target to the left gives 90, one to the right 270.
    return d.x > 0.f ? 360.f - a : a;
}

void TransformHelper::PlayParticle(GameObject& obj)
{
    if (auto* emitter = obj.GetComponent<engine::ParticleEmitter>()) {
        emitter->Stop();
        emitter->Play();
    }
    // Goes down the whole tree, also below objects that have no emitter themselves.
    for (std::size_t i = 0; i < obj.ChildCount(); ++i)
        PlayParticle(obj.Child(i));
}

float TransformHelper::WrapAngle(float degrees)
{
    // fmod keeps the sign, so -30 stays -30 here and becomes 330 below.
    float wrapped = std::fmod(degrees, 360.f);
    if (wrapped < 0.f)
        wrapped += 360.f;
    // A tiny negative angle plus 360 can round to exactly 360; returning 0 keeps the result below
    // 360.
    return wrapped >= 360.f ? 0.f : wrapped;
}

namespace {

engine::Vec2 ScreenSize(const engine::CanvasScaler& canvas)
{
    // Without a view the reference resolution stands in for the screen, so the conversions only
    // shift by half its size and do not scale.
    engine::ViewSystem* view = engine::ViewSystem::Of(canvas.App());
    return view != nullptr ? view->OutputPixels() : canvas.mReferenceResolution;
}

} // namespace

engine::Vec2 TransformHelper::ScreenToAnchoredPoint(const engine::CanvasScaler& canvas, engine::Vec2 screenP)
{
    return ScreenToAnchoredPoint(canvas.mReferenceResolution, ScreenSize(canvas), screenP);
}

engine::Vec2 TransformHelper::AnchoredPointToScreen(const engine::CanvasScaler& canvas, engine::Vec2 anchoredPoint)
{
    return AnchoredPointToScreen(canvas.mReferenceResolution, ScreenSize(canvas), anchoredPoint);
}

engine::Rect TransformHelper::UIRectToScreenRect(const engine::CanvasScaler& canvas, engine::Rect uiRect)
{
    return UIRectToScreenRect(canvas.mReferenceResolution, ScreenSize(canvas), uiRect);
}

} // namespace Vornhal
