#pragma once

#include "engine/routine/Routine.h"

#include <memory>

namespace engine {

// Names a started routine from outside: ask whether it has ended, stop it, or co_await it from
// another routine. Copies name the same routine; an empty handle reads as done.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : mState(std::move(state)) {}

    // True once the routine has run to its end, was stopped, or died with its host.
    bool IsDone() const;
    // Stops the routine (and the routine it is nested in waiting for); it never resumes again.
    void Stop() const;

    const std::weak_ptr<RoutineState>& State() const { return mState; }

    bool await_ready() const noexcept { return IsDone(); }
    void await_suspend(Routine::Handle h) const
    {
        h.promise().wait = {};
        h.promise().wait.kind = WaitKind::Other;
        h.promise().wait.other = mState;
    }
    void await_resume() const noexcept {}

private:
    std::weak_ptr<RoutineState> mState;
};

} // namespace engine
