/*
 * Pins down when postponed work runs: timer calls, calls tied to a component, calls queued for the
 * main thread, and actions run on worker threads. Most tests drive a GameApp by hand, where Frames
 * advances a given number of frames and nothing postponed runs until it does. Callbacks append to
 * a shared log, so its contents show both order and count. The last test uses no frames and
 * instead coordinates real threads with a condition variable.
 */
#include "support/GameApp.h"

#include "engine/app/FrameClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "game/foundation/DelayExt.h"
#include "game/foundation/ThreadManager.h"
#include "game/foundation/TimmerManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Vornhal;

namespace {

// Records which frame each call lands in.
class Caller : public engine::Component {
public:
    // Lets a test run code from inside the frame pass. While it is empty the component does
    // nothing, which suits tests that need just a host object.
    std::function<void(Caller&)> onFrame;
    void OnFrame(float) override
    {
        if (onFrame)
            onFrame(*this);
    }
};

class DelayedCallsTest : public ::testing::Test {
protected:
    std::uint64_t Frame() { return app->Clock().FrameCount(); }
    Caller& MakeCaller() { return app->Objects().CreateObject("Caller").AddComponent<Caller>(); }

    game_testing::GameApp app;
    std::vector<std::string> log;
};

} // namespace

TEST_F(DelayedCallsTest, DelayedCallsNeverRunInsideTheCallAndRunOnce)
{
    auto& timer = *TimmerManager::Instance();
    // A frame lasts 1/60 s by default, so 1 + 28 frames make 29/60 = 0.483 s, just short of the
    // half second. Two more give 0.517 s, and both calls run in the order they were made. Even a
    // delay of 0 waits for the next Frames call.
    timer.CallDelay(0, [&] { log.push_back("zero"); });
    timer.CallDelay(0.5f, [&] { log.push_back("a"); });
    timer.CallDelay(0.5f, [&] { log.push_back("b"); });
    EXPECT_TRUE(log.empty());
    app.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"zero"}));
    app.Frames(28);
    EXPECT_EQ(log.size(), 1u) << "0.483 s have passed";
    app.Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"zero", "a", "b"}));
    app.Frames(60);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(DelayedCallsTest, TheTwoNextFrameCallsDiffer)
{
    auto& caller = MakeCaller();
    std::uint64_t asked = 0;
    std::uint64_t timerRan = 0;
    std::uint64_t extRan = 0;
    // The requests have to come from inside a frame for "this frame" and "next frame" to differ.
    // The component is called every frame, so the guard on asked keeps the second frame from
    // asking again and overwriting the results.
    caller.onFrame = [&](Caller& self) {
        if (asked != 0)
            return;
        asked = Frame();
        TimmerManager::Instance()->CallNextFrame([&] { timerRan = Frame(); });
        DelayExt::CallNextFrame(self, [&] { extRan = Frame(); });
    };
    app.Frames(1);
    EXPECT_EQ(timerRan, asked) << "end of the present frame";
    EXPECT_EQ(extRan, 0u);
    app.Frames(1);
    EXPECT_EQ(extRan, asked + 1) << "the next frame's pass";
}

TEST_F(DelayedCallsTest, DelayExtCallsDieWithTheirHostButTimerCallsDoNot)
{
    auto& caller = MakeCaller();
    DelayExt::CallDelay(caller, 0.1f, [&] { log.push_back("ext"); });
    TimmerManager::Instance()->CallDelay(0.1f, [&] { log.push_back("timer"); });
    // The host goes before the 0.1 s are up, and 20 frames, about 0.33 s, leave ample time for
    // whatever is still pending.
    caller.Object().Destroy();
    app.Frames(20);
    EXPECT_EQ(log, (std::vector<std::string>{"timer"}));

    auto& off = MakeCaller();
    DelayExt::CallDelay(off, 0.1f, [&] { log.push_back("switched off"); });
    // Switching the component off drops its pending call, and switching it on again before the
    // next frame does not bring the call back.
    off.SetEnabled(false);
    off.SetEnabled(true);
    app.Frames(20);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(DelayedCallsTest, FindComponentByPath)
{
    auto& caller = MakeCaller();
    auto& child = caller.Object().CreateChild("Panel").CreateChild("Inner");
    auto& target = child.AddComponent<Caller>();
    // Paths start below the caller's own object. "Panel" exists but has no Caller, and the search
    // neither descends to Inner nor climbs to the caller, so it gives null just like an unknown
    // path.
    EXPECT_EQ(DelayExt::FindComponent<Caller>(caller, "Panel/Inner"), &target);
    EXPECT_EQ(DelayExt::FindComponent<Caller>(caller, "Panel"), nullptr);
    EXPECT_EQ(DelayExt::FindComponent<Caller>(caller, "Nowhere"), nullptr);
    EXPECT_EQ(DelayExt::FindComponent(caller, target.TypeName(), "Panel/Inner"), &target);
    EXPECT_EQ(DelayExt::FindComponent(caller, "NoSuchType", "Panel/Inner"), nullptr);
}

TEST_F(DelayedCallsTest, MainThreadQueueRunsDueCallsInQueuedOrder)
{
    // The cast needs exactly a std::string, which is why the arguments are wrapped; a bare literal
    // would be stored as const char* and make the cast throw.
    auto note = [&](const std::any& p) { log.push_back(std::any_cast<std::string>(p)); };
    ThreadManager::QueueOnMainThread(note, std::string("3"), 0.3f);
    ThreadManager::QueueOnMainThread(note, std::string("1"), 0.1f);
    ThreadManager::QueueOnMainThread(note, std::string("2"), 0.2f);
    ThreadManager::QueueOnMainThread(note, std::string("past"), -1);
    ThreadManager::QueueOnMainThread(
        [&](const std::any&) {
            log.push_back("now");
            ThreadManager::QueueOnMainThread(note, std::string("queued by a call"));
        },
        {});
    EXPECT_TRUE(log.empty());
    // Calls without a delay run ahead of delayed ones that are due, so "now" precedes "past"
    // although it was queued later. What a call queues during the drain waits for the next frame.
    app.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"now", "past"}));
    // One long frame of 0.5 s makes all three delays due together, and they then run in queued
    // order, not by due time.
    app.Frames(1, 0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"now", "past", "queued by a call", "3", "1", "2"}));
}

TEST_F(DelayedCallsTest, AFailingQueuedCallEndsThatDrainOnly)
{
    ThreadManager::QueueOnMainThread([&](const std::any&) { log.push_back("first"); }, {});
    // The exception ends the drain without escaping from Frames. The call behind it is discarded,
    // not kept for the next frame.
    ThreadManager::QueueOnMainThread([](const std::any&) { throw std::runtime_error("broken"); }, {});
    ThreadManager::QueueOnMainThread([&](const std::any&) { log.push_back("dropped"); }, {});
    app.Frames(1);
    ThreadManager::QueueOnMainThread([&](const std::any&) { log.push_back("later"); }, {});
    app.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "later"}));
}

TEST_F(DelayedCallsTest, CallsFromWorkerThreadsReachTheMainThread)
{
    // Called here before any worker starts, so that no worker's call is the first to reach the
    // instance.
    ThreadManager::Instance();
    const auto mainId = std::this_thread::get_id();
    std::atomic<int> onMain{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([&] {
            // Odd calls have no delay and even ones 0.01 s, so both kinds are queued concurrently.
            // The sum counts calls that ran on the main thread: 4 × 50 = 200.
            for (int k = 0; k < 50; ++k)
                ThreadManager::QueueOnMainThread(
                    [&](const std::any&) { onMain += std::this_thread::get_id() == mainId; }, {}, k % 2 ? 0.f : 0.01f);
        });
    for (auto& w : workers)
        w.join();
    app.Frames(3);
    EXPECT_EQ(onMain, 200);
}

TEST(ThreadPoolTest, TheNinthActionWaitsForAPlaceAndFailuresFreeTheirs)
{
    std::mutex lock;
    std::condition_variable changed;
    bool release = false;
    std::atomic<int> started{0};
    // Holds its place until release is set. Because the wait tests the flag, an action that starts
    // after the notification does not block.
    auto blocker = [&] {
        ++started;
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return release; });
    };
    for (int i = 0; i < 8; ++i)
        ThreadManager::RunAsync(blocker);
    EXPECT_EQ(ThreadManager::numThreads, 8);

    std::atomic<bool> ninthQueued{false};
    // RunAsync blocks its caller when all eight places are taken, so the ninth call needs a thread
    // of its own; made here, it would stop the test before release could be set.
    std::thread ninth([&] {
        ThreadManager::RunAsync([] { throw std::runtime_error("fails"); });
        ninthQueued = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    EXPECT_FALSE(ninthQueued) << "blocked while eight run";
    {
        std::lock_guard guard(lock);
        release = true;
    }
    changed.notify_all();
    ninth.join();
    EXPECT_TRUE(ninthQueued);
    // Polls for up to 100 × 20 ms = 2 s, since places are freed on the worker threads. The
    // blockers use this test's locals by reference, so they must finish before it returns.
    for (int i = 0; i < 100 && ThreadManager::numThreads > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ThreadManager::numThreads, 0) << "the failing action freed its place";
    EXPECT_EQ(started, 8);
}
