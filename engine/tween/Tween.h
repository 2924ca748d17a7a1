#pragma once

#include "engine/tween/Ease.h"

#include <functional>

namespace engine {

// A change over time, stepped each frame with the frame time. The base class is a plain wait of
// `duration` seconds; subclasses act on a target in Update(t) with eased t in 0..1, and
// composites (SequenceTween, ParallelTween) drive children. Owned through std::unique_ptr, run by
// a TweenRunner (see Tweens.h), which drops it without its callback once its target is gone.
class Tween {
public:
    explicit Tween(float duration);
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Advances by `dt` seconds. Returns the part of `dt` left over after the tween finished (0
    // while it runs). The completion callback runs once, when it finishes.
    float Step(float dt);
    bool Done() const { return mDone; }
    // False once an object it acts on is destroyed or marked for destruction.
    virtual bool TargetAlive() const { return true; }

    float Duration() const { return mDuration; }
    Ease Easing() const { return mEase; }
    Tween& SetEase(Ease ease);
    // Called once at the end; never when the tween is killed or its target dies first.
    Tween& OnComplete(std::function<void()> callback);

protected:
    // Called at the first step, before the first Update: read start values here.
    virtual void Begin() {}
    // Eased progress in 0..1 (1 at the end; overshooting eases may leave 0..1 in between).
    virtual void Update(float /*t*/) {}
    // Moves time on: the left-over time (>= 0) when finished, a negative number while running.
    // Composites override this to drive their children.
    virtual float Advance(float dt);

private:
    float mDuration;
    float mElapsed = 0.f;
    Ease mEase = Ease::OutQuad;
    bool mBegun = false;
    bool mDone = false;
    std::function<void()> mOnComplete;
};

} // namespace engine
