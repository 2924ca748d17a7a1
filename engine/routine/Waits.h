#pragma once

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

#include <functional>

namespace engine {

// The waits a Routine can co_await. Every wait suspends at least until its resumption point:
//   WaitSeconds(s)   frame clock seconds; resumes in the routine pass of the first frame whose
//                    game time is at least s later (s <= 0: the next frame);
//   WaitNextFrame()  resumes in the routine pass of the next frame;
//   WaitEndOfFrame() resumes after this frame has been drawn (after the next frame's drawing when
//                    awaited during the end-of-frame pass or between frames);
//   WaitUntil(f)     checks f in the routine pass of every later frame, resumes once it is true;
//   WaitWhile(f)     the same with the condition negated;
//   co_await R()     starts routine R on the same host and resumes as soon as it ends;
//   co_await handle  resumes once that routine (started anywhere) has ended or was stopped; at
//                    once when it already has.
struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const
    {
        h.promise().wait = {};
        h.promise().wait.kind = WaitKind::Seconds;
        h.promise().wait.seconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const
    {
        h.promise().wait = {};
        h.promise().wait.kind = WaitKind::NextFrame;
    }
    void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const
    {
        h.promise().wait = {};
        h.promise().wait.kind = WaitKind::EndOfFrame;
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> f) : condition(std::move(f)) {}
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h)
    {
        h.promise().wait = {};
        h.promise().wait.kind = WaitKind::Condition;
        h.promise().wait.condition = std::move(condition);
    }
    void await_resume() const noexcept {}
};

inline WaitUntil WaitWhile(std::function<bool()> f)
{
    return WaitUntil([f = std::move(f)] { return !f(); });
}

} // namespace engine
