#pragma once

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Handle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class FrameClock;
class RoutineScheduler;

// One started routine, as the scheduler keeps it. Owned by the scheduler; handles watch it weakly.
struct RoutineState {
    RoutineScheduler* owner = nullptr;
    Routine::Handle frame;                            // freed when the routine ends or is stopped
    Handle<Component> host;
    const Component* hostAddress = nullptr;           // to match hosts that are going away
    WaitKind kind = WaitKind::None;
    double due = 0.0;                                 // Seconds: frame-clock time to resume at
    std::uint64_t frameRegistered = 0;                // frame counter when the wait began
    std::uint64_t serial = 0;                         // bumped at each new wait
    std::function<bool()> condition;
    std::shared_ptr<RoutineState> nested;             // the routine this one started and waits for
    std::weak_ptr<RoutineState> awaited;              // the routine this one waits for (nested or other)
    std::vector<std::weak_ptr<RoutineState>> waiters; // routines waiting for this one
    bool running = false;
    bool done = false;
    bool readyToResume = false;                       // what it waited for was stopped: resume next pass
    bool launchingNested = false;                     // inside the first run of its nested routine
    bool stoppedEarly = false;                        // stopped rather than run to its end
};

// Runs the routines of one application at their points of the frame: ResumeTimed in the routine
// pass (before the each-frame hooks) for seconds, next-frame and condition waits, ResumeEndOfFrame
// after drawing. A routine dies with its host: the host's Component stops them when it is switched
// off or destroyed, and a dead host is checked again before every resumption. Stopped routines
// never resume; their frames are freed at once, or right after they return control when they stop
// themselves.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const FrameClock& clock) : mClock(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. A host that is not live (disabled, inactive
    // or destroyed) cannot start routines: the routine is dropped with a warning and the handle
    // reads as done.
    RoutineHandle Start(Component& host, Routine routine);
    void Stop(const std::shared_ptr<RoutineState>& state);
    void StopHost(const Component& host);
    void StopAll();

    void ResumeTimed();
    void ResumeEndOfFrame();

    std::size_t Count() const; // routines not yet ended

private:
    std::shared_ptr<RoutineState> Launch(Component* host, Routine::Handle frame);
    void Resume(const std::shared_ptr<RoutineState>& state);
    // Records the wait the routine suspended on; true when it is already over (a nested routine
    // that ended without waiting) and the routine goes on at once.
    bool Suspend(const std::shared_ptr<RoutineState>& state);
    void Finish(const std::shared_ptr<RoutineState>& state);
    void FreeFrame(RoutineState& state);
    bool HostLive(const RoutineState& state) const;
    std::string HostPath(const RoutineState& state) const;
    void Compact();

    const FrameClock& mClock;
    std::vector<std::shared_ptr<RoutineState>> mRoutines; // in start order
    std::uint64_t mNextSerial = 1;
};

} // namespace engine
