/*
 * Runs coroutines on behalf of host components. Launch() resumes a new routine at once; Resume()
 * runs it to its next wait, and Suspend() copies that wait into the shared state, which
 * ResumeTimed() and ResumeEndOfFrame() check later. Finish() resumes waiting routines directly,
 * whereas Stop() only marks them ready for the next ResumeTimed(). Routines can start or stop
 * others while a pass runs, so passes walk copies of the list, test done again, and drop ended
 * states at the end.
 */
#include "engine/routine/RoutineScheduler.h"

#include "engine/app/FrameClock.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {

namespace {

// Frame times are sums of float steps; a wait of exactly N steps must not slip a frame.
constexpr double kTimeSlack = 1e-6;

} // namespace

RoutineScheduler::~RoutineScheduler()
{
    StopAll();
}

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine)
{
    Routine::Handle frame = routine.Release();
    if (!frame)
        return {};
    if (!host.IsLive()) {
        spdlog::warn("A routine cannot start on a component that is switched off: '{}'", host.Object().Path());
        // Release() has already taken the frame from the Routine, so a refused start must destroy
        // it here or it would leak.
        frame.destroy();
        return {};
    }
    return RoutineHandle(Launch(&host, frame));
}

std::shared_ptr<RoutineState> RoutineScheduler::Launch(Component* host, Routine::Handle frame)
{
    auto state = std::make_shared<RoutineState>();
    state->owner = this;
    state->frame = frame;
    state->host = host;
    state->hostAddress = host;
    // Listed before its first run, so that a StopHost() or StopAll() called from inside that run
    // finds it. The state returned may already be done.
    mRoutines.push_back(state);
    Resume(state);
    return state;
}

bool RoutineScheduler::HostLive(const RoutineState& state) const
{
    const Component* host = state.host.Get();
    return host != nullptr && host->IsLive();
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state)
{
    while (true) {
        if (state->done || !state->frame)
            return;
        if (!HostLive(*state)) {
            Stop(state);
            return;
        }
        state->kind = WaitKind::None;
        state->readyToResume = false;
        state->condition = nullptr;
        state->nested.reset();
        state->awaited.reset();
        state->running = true;
        state->frame.resume();
        state->running = false;
        // Stop() leaves the frame of a running routine alone, because destroying a coroutine that
        // is not suspended is undefined. It is freed here, once resume() has returned.
        if (state->done) { // stopped itself while running
            FreeFrame(*state);
            return;
        }
        if (state->frame.done()) {
            Finish(state);
            return;
        }
        if (!Suspend(state))
            return;
        // The nested routine ended without waiting: go on at once, without deepening the stack.
    }
}

// Returns true only when a nested routine ran to its end during its launch, which tells Resume()
// to loop and continue the parent at once.
bool RoutineScheduler::Suspend(const std::shared_ptr<RoutineState>& state)
{
    RoutineWait& wait = state->frame.promise().wait;
    state->kind = wait.kind;
    // Each wait gets its own number, so that ResumeEndOfFrame() can tell the wait it collected
    // from a later one of the same routine.
    state->serial = mNextSerial++;
    state->frameRegistered = mClock.FrameCount();
    switch (wait.kind) {
    case WaitKind::Seconds:
        state->due = mClock.TimeDouble() + std::max(0.0, wait.seconds);
        break;
    case WaitKind::Condition:
        state->condition = std::move(wait.condition);
        break;
    case WaitKind::Other: {
        auto target = wait.other.lock();
        // An ended or expired target does not continue the routine on the spot; the next
        // ResumeTimed() does, even within the same frame.
        if (!target || target->done)
            state->readyToResume = true;
        else
            target->waiters.push_back(state);
        state->awaited = target;
        break;
    }
    case WaitKind::Nested: {
        auto child = std::make_shared<RoutineState>();
        child->owner = this;
        child->frame = Routine::Handle::from_address(wait.nested.address());
        // The child state owns the nested frame from here on.
        wait.nested = nullptr;
        child->host = state->host;
        child->hostAddress = state->hostAddress;
        child->waiters.push_back(state);
        state->nested = child;
        state->awaited = child;
        mRoutines.push_back(child);
        // While this is set, Finish() on the child skips the parent. Otherwise a child that ends
        // at once would resume the parent from inside this call, and a loop of such children would
        // deepen the stack each time.
        state->launchingNested = true;
        Resume(child);
        state->launchingNested = false;
        // Leaves without touching `wait` again: it lives in the parent's frame, which is gone if
        // the child stopped the parent. A child stopped early gives false, and Stop() has marked
        // the parent ready for the next ResumeTimed().
        return !state->done && child->done && child->stoppedEarly == false;
    }
    case WaitKind::None:
    case WaitKind::NextFrame:
    case WaitKind::EndOfFrame:
        break;
    }
    wait = {};
    return false;
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& state)
{
    state->done = true;
    if (state->frame.promise().error) {
        // Rethrown only to get at the message. The error ends here: waiting routines continue as
        // after a normal end.
        try {
            std::rethrow_exception(state->frame.promise().error);
        } catch (const std::exception& e) {
            spdlog::error("A routine on '{}' ended with an error: {}", HostPath(*state), e.what());
        } catch (...) {
            spdlog::error("A routine on '{}' ended with an unknown error", HostPath(*state));
        }
    }
    // Freed before the waiters resume, so the destructors of this routine's locals have run by the
    // time they continue.
    FreeFrame(*state);
    auto waiters = std::move(state->waiters);
    for (const auto& weak : waiters) {
        auto waiter = weak.lock();
        // Skips a waiter that has ended, is still launching this routine, or has moved on to
        // another wait.
        if (!waiter || waiter->done || waiter->launchingNested || waiter->awaited.lock() != state)
            continue;
        Resume(waiter);
    }
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state)
{
    if (!state || state->done)
        return;
    // Set before anything else, so a repeated Stop() returns at the top and stopping the nested
    // routine below does not mark this one ready.
    state->done = true;
    state->stoppedEarly = true;
    state->condition = nullptr;
    if (auto nested = std::move(state->nested))
        Stop(nested);
    auto waiters = std::move(state->waiters);
    for (const auto& weak : waiters)
        if (auto waiter = weak.lock(); waiter && !waiter->done && waiter->awaited.lock() == state)
            waiter->readyToResume = true;
    if (!state->running)
        FreeFrame(*state);
}

void RoutineScheduler::FreeFrame(RoutineState& state)
{
    // The handle is cleared first, so a destructor that calls back into the scheduler finds no
    // frame to free twice.
    if (Routine::Handle frame = state.frame) {
        state.frame = nullptr;
        frame.destroy(); // runs the destructors of the routine's locals
    }
}

std::string RoutineScheduler::HostPath(const RoutineState& state) const
{
    const Component* host = state.host.Get();
    return host != nullptr ? host->Object().Path() : std::string("(destroyed)");
}

void RoutineScheduler::StopHost(const Component& host)
{
    if (mRoutines.empty())
        return;
    const auto snapshot = mRoutines;
    // The host is matched by address alone, without asking whether it is still live.
    for (const auto& state : snapshot)
        if (!state->done && state->hostAddress == &host)
            Stop(state);
}

void RoutineScheduler::StopAll()
{
    const auto snapshot = mRoutines;
    for (const auto& state : snapshot)
        Stop(state);
    mRoutines.clear();
}

void RoutineScheduler::ResumeTimed()
{
    const std::uint64_t frame = mClock.FrameCount();
    const double now = mClock.TimeDouble();
    // The copy holds the states alive and lets resumed routines add to mRoutines; routines added
    // meanwhile wait for the next pass.
    const auto snapshot = mRoutines;
    for (const auto& state : snapshot) {
        if (state->done)
            continue;
        if (!HostLive(*state)) {
            Stop(state);
            continue;
        }
        bool due = state->readyToResume;
        // A wait made in this frame is not met before the frame count rises, so even a wait of 0
        // seconds lasts until a later frame. Nested and Other waits are not polled; they continue
        // through Finish() or readyToResume.
        if (!due && frame > state->frameRegistered) {
            switch (state->kind) {
            // With the slack, a due time of 1.0 is met at 0.9999995.
            case WaitKind::Seconds: due = now + kTimeSlack >= state->due; break;
            case WaitKind::NextFrame: due = true; break;
            case WaitKind::Condition: due = !state->condition || state->condition(); break;
            default: break;
            }
        }
        if (due)
            Resume(state);
    }
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame()
{
    // Collected before any is resumed: a routine that waits for the end of frame again during this
    // pass has a new serial and is left for the next one.
    std::vector<std::pair<std::shared_ptr<RoutineState>, std::uint64_t>> waiting;
    for (const auto& state : mRoutines)
        if (!state->done && state->kind == WaitKind::EndOfFrame)
            waiting.emplace_back(state, state->serial);
    for (const auto& [state, serial] : waiting) {
        if (state->done || state->kind != WaitKind::EndOfFrame || state->serial != serial)
            continue;
        Resume(state); // stops it instead when the host has died
    }
    Compact();
}

void RoutineScheduler::Compact()
{
    std::erase_if(mRoutines, [](const auto& state) { return state->done; });
}

// Ended states can stay listed until Compact() runs, so they are not counted.
std::size_t RoutineScheduler::Count() const
{
    return static_cast<std::size_t>(
        std::count_if(mRoutines.begin(), mRoutines.end(), [](const auto& state) { return !state->done; }));
}

} // namespace engine
