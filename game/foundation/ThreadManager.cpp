#include "game/foundation/ThreadManager.h"

#include "engine/app/Application.h"
#include "engine/app/FrameClock.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <exception>

namespace Vornhal {

void ThreadManager::init()
{
    mMainThread = std::this_thread::get_id();
    mLastDrainTime = App().Clock().Time();
}

void ThreadManager::QueueOnMainThread(Action action, std::any param, float time)
{
    if (ThreadManager* self = Instance())
        self->Queue(std::move(action), std::move(param), time);
}

void ThreadManager::Queue(Action action, std::any param, float time)
{
    if (time == 0) {
        std::lock_guard lock(mActionsLock);
        _actions.push_back({std::move(action), std::move(param)});
        mActionCount = _actions.size();
        return;
    }
    const float due = Now() + time;
    std::lock_guard lock(mDelayedLock);
    _delayed.push_back({due, std::move(action), std::move(param)});
    mDelayedCount = _delayed.size();
}

float ThreadManager::Now() const
{
    // Only the main thread may read the frame clock; others take the time of the last drain.
    return std::this_thread::get_id() == mMainThread ? App().Clock().Time() : mLastDrainTime.load();
}

void ThreadManager::OnFrame(float /*dt*/)
{
    const float now = App().Clock().Time();
    mLastDrainTime = now;
    if (mActionCount > 0) {
        {
            std::lock_guard lock(mActionsLock);
            _currentActions.clear();
            std::move(_actions.begin(), _actions.end(), std::back_inserter(_currentActions));
            _actions.clear();
            mActionCount = 0;
        }
        RunDue(_currentActions);
    }
    if (mDelayedCount == 0)
        return;
    {
        std::lock_guard lock(mDelayedLock);
        _currentDelayed.clear();
        auto notDue = std::stable_partition(_delayed.begin(), _delayed.end(),
                                            [now](const DelayedQueueItem& item) { return item.time <= now; });
        std::move(_delayed.begin(), notDue, std::back_inserter(_currentDelayed));
        _delayed.erase(_delayed.begin(), notDue);
        mDelayedCount = _delayed.size();
    }
    RunDue(_currentDelayed);
}

namespace {

// A failing call ends this drain: the calls behind it in the same batch are dropped, as the
// batch is cleared at the next drain.
template <class Item>
void RunBatch(std::vector<Item>& items)
{
    try {
        for (auto& item : items)
            if (item.action)
                item.action(item.param);
    } catch (const std::exception& e) {
        spdlog::error("A main-thread call failed: {}; the rest of this batch is dropped", e.what());
    } catch (...) {
        spdlog::error("A main-thread call failed; the rest of this batch is dropped");
    }
    items.clear();
}

} // namespace

void ThreadManager::RunDue(std::vector<NoDelayedQueueItem>& items)
{
    RunBatch(items);
}

void ThreadManager::RunDue(std::vector<DelayedQueueItem>& items)
{
    RunBatch(items);
}

std::thread* ThreadManager::RunAsync(std::function<void()> action)
{
    // Take a place only while one is free, so two callers cannot both pass the limit.
    int running = numThreads.load();
    while (true) {
        if (running >= maxThreads) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            running = numThreads.load();
            continue;
        }
        if (numThreads.compare_exchange_weak(running, running + 1))
            break;
    }
    std::thread([action = std::move(action)] { RunAction(action); }).detach();
    return nullptr;
}

void ThreadManager::RunAction(const std::function<void()>& action)
{
    try {
        if (action)
            action();
    } catch (...) {
        // A failing pool action is dropped; its place is freed below all the same.
    }
    --numThreads;
}

} // namespace Vornhal
