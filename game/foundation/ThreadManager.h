#pragma once

#include "game/foundation/Singleton.h"

#include <any>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Vornhal {

// Hands calls from any thread to the main thread (run by the per-frame drain), and runs actions
// on worker threads, at most `maxThreads` at once.
class ThreadManager : public Singleton<ThreadManager> {
public:
    using Action = std::function<void(const std::any&)>;

    struct NoDelayedQueueItem {
        Action action;
        std::any param;
    };
    struct DelayedQueueItem {
        float time = 0; // due time on the frame clock
        Action action;
        std::any param;
    };

    static inline int maxThreads = 8;
    static inline std::atomic<int> numThreads{0};

    // Queues action(param) for the main thread: `time` 0 for the next drain, any other value
    // (negative too) for the first drain at or after frame-clock now + time. Any thread, once
    // the instance has been made on the main thread (the first call makes it).
    static void QueueOnMainThread(Action action, std::any param, float time = 0);

    // Runs the action on a worker thread; while `maxThreads` actions run, the caller sleeps and
    // looks again every 100 ms. Gives no thread handle back.
    static std::thread* RunAsync(std::function<void()> action);
    // The worker's entry: runs the action, drops any failure, frees its place.
    static void RunAction(const std::function<void()>& action);

protected:
    void init() override;
    // The drain: the immediate calls, then the due delayed ones, each in queued order.
    void OnFrame(float dt) override;

private:
    void Queue(Action action, std::any param, float time);
    float Now() const;
    void RunDue(std::vector<NoDelayedQueueItem>& items);
    void RunDue(std::vector<DelayedQueueItem>& items);

    std::mutex mActionsLock;
    std::mutex mDelayedLock;
    std::vector<NoDelayedQueueItem> _actions;
    std::vector<DelayedQueueItem> _delayed;
    std::atomic<std::size_t> mActionCount{0};
    std::atomic<std::size_t> mDelayedCount{0};
    std::vector<DelayedQueueItem> _currentDelayed;
    std::vector<NoDelayedQueueItem> _currentActions;
    std::thread::id mMainThread;
    std::atomic<float> mLastDrainTime{0};
};

} // namespace Vornhal
