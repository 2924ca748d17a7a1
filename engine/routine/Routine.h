#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

struct RoutineState;

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, Condition, Nested, Other };

// What a suspended routine waits for; filled by the awaitables of Waits.h, read by the scheduler.
struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;
    std::function<bool()> condition;          // Condition: resume once it returns true
    std::coroutine_handle<> nested;           // Nested: a routine started by this wait, owned by it
    std::weak_ptr<RoutineState> other;        // Other: a routine started elsewhere
};

// A step routine: a C++20 coroutine that returns Routine and suspends on the waits of Waits.h.
// It does nothing until started on a host (Component::StartRoutine), then runs at once up to its
// first wait. A Routine that is never started frees its frame when it goes out of scope.
//
//     Routine Blink()
//     {
//         while (true) {
//             co_await WaitSeconds(0.5f);
//             Object().SetActive(!Object().ActiveSelf());
//         }
//     }
//     ...
//     StartRoutine(Blink());
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : mHandle(other.mHandle) { other.mHandle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Gives up the frame to the scheduler.
    Handle Release() noexcept
    {
        Handle h = mHandle;
        mHandle = nullptr;
        return h;
    }

    // `co_await OtherRoutine();` starts it on the same host and waits until it ends.
    auto operator co_await() && noexcept;

private:
    explicit Routine(Handle h) : mHandle(h) {}
    Handle mHandle;
};

struct NestedRoutineWait {
    Routine routine;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept
    {
        h.promise().wait = {};
        h.promise().wait.kind = WaitKind::Nested;
        h.promise().wait.nested = routine.Release();
    }
    void await_resume() const noexcept {}
};

inline auto Routine::operator co_await() && noexcept
{
    return NestedRoutineWait{std::move(*this)};
}

} // namespace engine
