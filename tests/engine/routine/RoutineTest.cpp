/*
 * Checks when coroutine routines start, resume and get freed. Starting a routine runs its body up
 * to the first wait; after that it moves on only as the application runs frames. The Host
 * component supplies the routine bodies, which log an event with the frame number, so a test reads
 * timing and order from that log. Trackers held as locals in most bodies count the coroutine
 * frames still alive, which shows whether a stopped or abandoned routine was really freed.
 */
#include "engine/app/Application.h"
#include "engine/app/FrameClock.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Waits.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

using Log = std::vector<std::string>;

// Counts live instances, so a frame that was never freed shows up even without ASan.
struct Tracker {
    // As a local in a coroutine it lives in the coroutine's frame, so the count drops when the
    // body ends and also when a suspended frame is destroyed.
    explicit Tracker(int& live) : mLive(live) { ++mLive; }
    ~Tracker() { --mLive; }
    int& mLive;
};

class Host : public Component {
public:
    Log log;
    int liveLocals = 0;
    bool flag = false;

    Routine Timed(float seconds)
    {
        Tracker t(liveLocals);
        log.push_back("begin@" + std::to_string(App().Clock().FrameCount()));
        co_await WaitSeconds(seconds);
        log.push_back("end@" + std::to_string(App().Clock().FrameCount()));
    }
    Routine NextFrames(int n)
    {
        Tracker t(liveLocals);
        for (int i = 0; i < n; ++i) {
            co_await WaitNextFrame();
            log.push_back("next@" + std::to_string(App().Clock().FrameCount()));
        }
    }
    Routine EndOfFrame()
    {
        co_await WaitEndOfFrame();
        // The suffix is added only if OnFrame has already run. The flag is never reset, so it
        // proves the order only in the host's first frame.
        log.push_back("eof@" + std::to_string(App().Clock().FrameCount()) + (sawFrameHook ? "+frame" : ""));
    }
    Routine Condition()
    {
        Tracker t(liveLocals);
        co_await WaitUntil([this] { return flag; });
        log.push_back("cond@" + std::to_string(App().Clock().FrameCount()));
    }
    // The name is taken by value so that the coroutine frame owns a copy; a reference to the
    // caller's temporary would dangle after the first wait. With 0 frames the body ends without
    // suspending.
    Routine Child(std::string name, int frames)
    {
        Tracker t(liveLocals);
        for (int i = 0; i < frames; ++i)
            co_await WaitNextFrame();
        log.push_back(name + "@" + std::to_string(App().Clock().FrameCount()));
    }
    Routine Parent()
    {
        Tracker t(liveLocals);
        co_await Child("quick", 0);
        log.push_back("after-quick@" + std::to_string(App().Clock().FrameCount()));
        co_await Child("slow", 2);
        log.push_back("after-slow@" + std::to_string(App().Clock().FrameCount()));
    }
    Routine Awaiting(RoutineHandle other)
    {
        Tracker t(liveLocals);
        co_await other;
        log.push_back("other-done@" + std::to_string(App().Clock().FrameCount()));
    }
    // The body never ends by itself, so its Tracker goes away only when the frame is destroyed
    // from outside.
    Routine Forever()
    {
        Tracker t(liveLocals);
        while (true)
            co_await WaitNextFrame();
    }
    Routine DisablesItsHost()
    {
        Tracker t(liveLocals);
        co_await WaitNextFrame();
        // Switching off the host does not cut the running body short: the next line still logs,
        // and the routine ends at the wait after it.
        SetEnabled(false);
        log.push_back("after-disable");
        co_await WaitNextFrame();
        log.push_back("never");
    }

    Routine Looping(int rounds)
    {
        for (int i = 0; i < rounds; ++i) {
            co_await WaitEndOfFrame();
            log.push_back("eof@" + std::to_string(App().Clock().FrameCount()));
            co_await WaitSeconds(0.f);
            log.push_back("zero@" + std::to_string(App().Clock().FrameCount()));
        }
    }

    bool sawFrameHook = false;

protected:
    void OnFrame(float) override { sawFrameHook = true; }
};

class RoutineTest : public ::testing::Test {
protected:
    Host& MakeHost()
    {
        return app.Objects().CreateObject("Host").AddComponent<Host>();
    }
    void Frames(int n)
    {
        // A fixed step of 0.1 lets tests work out game time from the frame count.
        for (int i = 0; i < n; ++i)
            app.RunFrame(0.1);
    }
    Application app;
};

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWait)
{
    Host& host = MakeHost();
    const RoutineHandle handle = host.StartRoutine(host.Timed(0.25f));
    EXPECT_EQ(host.log, (Log{"begin@0"}));
    EXPECT_FALSE(handle.IsDone());
    Frames(2);
    // Game time is 0.2 here, still short of 0.25.
    EXPECT_EQ(host.log.size(), 1u);
    Frames(1); // game time 0.3 >= 0.25
    EXPECT_EQ(host.log, (Log{"begin@0", "end@3"}));
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(host.liveLocals, 0);
}

TEST_F(RoutineTest, ZeroSecondsAndNextFrameResumeInTheFollowingFrame)
{
    Host& host = MakeHost();
    host.StartRoutine(host.Timed(0.f));
    host.StartRoutine(host.NextFrames(2));
    Frames(3);
    // A wait of zero seconds still takes one frame. Within frame 1 the routines resume in the
    // order they were started.
    EXPECT_EQ(host.log, (Log{"begin@0", "end@1", "next@1", "next@2"}));
}

TEST_F(RoutineTest, ExactFrameMultiplesDoNotSlip)
{
    Host& host = MakeHost();
    host.StartRoutine(host.Timed(1.0f));
    // 1/60 has no exact binary form, so sixty steps may not add up to exactly 1. The rounding must
    // not push the end to frame 61.
    for (int i = 0; i < 60; ++i)
        app.RunFrame(1.0 / 60.0);
    EXPECT_EQ(host.log, (Log{"begin@0", "end@60"}));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterTheFrameHooks)
{
    Host& host = MakeHost();
    host.StartRoutine(host.EndOfFrame());
    Frames(1);
    EXPECT_EQ(host.log, (Log{"eof@1+frame"}));
}

TEST_F(RoutineTest, WaitsAwaitedAtTheirOwnResumptionPointTakeTheNextFrame)
{
    Host& host = MakeHost();
    host.StartRoutine(host.Looping(2));
    Frames(4);
    // The zero wait begins at the end of frame 1, so it resumes in frame 2. The next end-of-frame
    // wait begins early enough to finish within frame 2, which is why two entries share that
    // number.
    EXPECT_EQ(host.log, (Log{"eof@1", "zero@2", "eof@2", "zero@3"}));
}

TEST_F(RoutineTest, ConditionIsPolledEachFrame)
{
    Host& host = MakeHost();
    host.StartRoutine(host.Condition());
    Frames(2);
    EXPECT_TRUE(host.log.empty());
    // Set between frames 2 and 3, so frame 3 is the first poll to see it.
    host.flag = true;
    Frames(1);
    EXPECT_EQ(host.log, (Log{"cond@3"}));
}

TEST_F(RoutineTest, NestedRoutinesResumeTheirParentWhenTheyEnd)
{
    Host& host = MakeHost();
    host.StartRoutine(host.Parent());
    // The quick child never suspends, so the parent runs straight on to the slow one before any
    // frame has passed.
    EXPECT_EQ(host.log, (Log{"quick@0", "after-quick@0"}));
    Frames(2);
    // The parent goes on in the same frame in which the slow child ends.
    EXPECT_EQ(host.log, (Log{"quick@0", "after-quick@0", "slow@2", "after-slow@2"}));
    EXPECT_EQ(app.Routines().Count(), 0u);
    EXPECT_EQ(host.liveLocals, 0);
}

TEST_F(RoutineTest, AwaitingAHandleStartedElsewhere)
{
    Host& host = MakeHost();
    Host& other = app.Objects().CreateObject("Other").AddComponent<Host>();
    const RoutineHandle slow = other.StartRoutine(other.Child("slow", 2));
    host.StartRoutine(host.Awaiting(slow));
    Frames(2);
    EXPECT_EQ(host.log, (Log{"other-done@2"}));
    // An already finished routine does not suspend at all.
    host.StartRoutine(host.Awaiting(slow));
    EXPECT_EQ(host.log.back(), "other-done@2");
    // The second entry appears without another frame being run.
    EXPECT_EQ(host.log.size(), 2u);
}

TEST_F(RoutineTest, StoppedFromOutsideNeverResumesAndWaitersGoOn)
{
    Host& host = MakeHost();
    const RoutineHandle forever = host.StartRoutine(host.Forever());
    Host& waiter = app.Objects().CreateObject("Waiter").AddComponent<Host>();
    waiter.StartRoutine(waiter.Awaiting(forever));
    Frames(1);
    // The handle reads as done at once, while the waiter is resumed by the following frame.
    forever.Stop();
    EXPECT_TRUE(forever.IsDone());
    Frames(1);
    EXPECT_EQ(waiter.log, (Log{"other-done@2"}));
    EXPECT_EQ(host.liveLocals, 0);
}

// One way of ending a host. The lambdas capture nothing, so they convert to a plain function
// pointer.
struct DeathCase {
    const char* name;
    void (*kill)(Host&);
};

// gtest builds test names from this, so the names must be unique and hold no spaces or
// punctuation.
std::string CaseName(const ::testing::TestParamInfo<DeathCase>& c)
{
    return c.param.name;
}

class RoutineDeathTest : public RoutineTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(RoutineDeathTest, RoutinesDieWithTheirHost)
{
    Host& host = MakeHost();
    int locals = 0;
    // Some cases destroy the host, so after the kill it is reached only through this handle, which
    // then gives null. The plain reference must not be used from there on.
    Handle<Host> handle(&host);
    const RoutineHandle a = host.StartRoutine(host.Forever());
    // Parent is one frame into its two-frame child when the host is killed. Had it survived, the
    // three frames that follow would add entries to the log.
    const RoutineHandle b = host.StartRoutine(host.Parent());
    const RoutineHandle c = host.StartRoutine(host.Timed(100.f));
    Frames(1);
    GetParam().kill(host);
    Frames(3);
    EXPECT_TRUE(a.IsDone());
    EXPECT_TRUE(b.IsDone());
    EXPECT_TRUE(c.IsDone());
    EXPECT_EQ(app.Routines().Count(), 0u);
    if (Host* alive = handle.Get()) {
        locals = alive->liveLocals;
        EXPECT_EQ(alive->log, (Log{"quick@0", "after-quick@0", "begin@0"}));
        // A host switched back on does not revive them.
        alive->SetEnabled(true);
        alive->Object().SetActive(true);
        Frames(3);
        // Still the three entries from before the kill.
        EXPECT_EQ(alive->log.size(), 3u);
    }
    EXPECT_EQ(locals, 0);
}

INSTANTIATE_TEST_SUITE_P(Hosts, RoutineDeathTest,
                         ::testing::Values(DeathCase{"destroyed", [](Host& h) { h.Object().Destroy(); }},
                                           DeathCase{"componentDisabled", [](Host& h) { h.SetEnabled(false); }},
                                           DeathCase{"objectInactive", [](Host& h) { h.Object().SetActive(false); }},
                                           DeathCase{"componentDestroyed", [](Host& h) { h.Destroy(); }}),
                         CaseName);

TEST_F(RoutineTest, RoutineSwitchingOffItsOwnHostStopsAfterReturningControl)
{
    Host& host = MakeHost();
    const RoutineHandle handle = host.StartRoutine(host.DisablesItsHost());
    Frames(3);
    EXPECT_EQ(host.log, (Log{"after-disable"}));
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(host.liveLocals, 0);
}

TEST_F(RoutineTest, SwitchedOffHostCannotStartRoutines)
{
    Host& host = MakeHost();
    host.SetEnabled(false);
    const RoutineHandle handle = host.StartRoutine(host.Forever());
    // A refused start gives a handle that is already done, just like a default-constructed one, so
    // callers can wait on it without hanging.
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(host.liveLocals, 0);
    EXPECT_TRUE(RoutineHandle().IsDone());
}

TEST_F(RoutineTest, UnstartedRoutineFreesItsFrame)
{
    Host& host = MakeHost();
    {
        // Calling the coroutine only creates its suspended frame. Leaving this scope without
        // starting it has to free that frame.
        Routine never = host.Forever();
    }
    EXPECT_EQ(host.liveLocals, 0); // the body never ran
}

TEST_F(RoutineTest, PendingRoutinesAreFreedAtTeardown)
{
    int live = 0;
    {
        // The inner scope destroys the application while its routines are still suspended. The
        // count is read before that, because it lives in the host and goes with it.
        Application local;
        Host& host = local.Objects().CreateObject("Host").AddComponent<Host>();
        host.StartRoutine(host.Forever());
        host.StartRoutine(host.Parent());
        local.RunFrame(0.1);
        live = host.liveLocals;
        EXPECT_EQ(live, 3); // Forever, Parent and its nested Child
    }
}

} // namespace
} // namespace engine
