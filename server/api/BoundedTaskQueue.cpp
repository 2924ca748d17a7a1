/*
 * Runs the server's connection tasks on threads started by the constructor. enqueue and Work pass
 * tasks through one deque guarded by mMutex, each waiting on its own condition variable and waking
 * the other side. Once shutdown sets mStopping, the workers empty the queue and then end.
 */
#include "server/api/BoundedTaskQueue.h"

namespace parkfuse::server {

BoundedTaskQueue::BoundedTaskQueue(size_t threads, size_t capacity) : mCapacity(capacity)
{
    mThreads.reserve(threads);
    for (size_t i = 0; i < threads; ++i) {
        mThreads.emplace_back([this] { Work(); });
    }
}

BoundedTaskQueue::~BoundedTaskQueue()
{
    shutdown();
}

void BoundedTaskQueue::enqueue(std::function<void()> task)
{
    {
        std::unique_lock lock(mMutex);
        mNotFull.wait(lock, [this] { return mTasks.size() < mCapacity || mStopping; });
        if (!mStopping) {
            mTasks.push_back(std::move(task));
            lock.unlock();
            mNotEmpty.notify_one();
            return;
        }
    }
    // Stopping: the task still owns its socket and must run to close it.
    task();
}

void BoundedTaskQueue::shutdown()
{
    {
        std::lock_guard lock(mMutex);
        // A second call, such as the destructor's after an explicit shutdown, finds the threads
        // joined and has nothing to do.
        if (mStopping && mThreads.empty()) {
            return;
        }
        mStopping = true;
    }
    mNotEmpty.notify_all();
    mNotFull.notify_all();
    for (auto& thread : mThreads) {
        thread.join();
    }
    mThreads.clear();
}

void BoundedTaskQueue::Work()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mMutex);
            mNotEmpty.wait(lock, [this] { return !mTasks.empty() || mStopping; });
            // An empty queue after the wait means stopping; tasks still queued are run before the
            // thread ends.
            if (mTasks.empty()) {
                return;
            }
            task = std::move(mTasks.front());
            mTasks.pop_front();
        }
        mNotFull.notify_one();
        // Run outside the lock, so that a long task does not hold up enqueue or the other workers.
        task();
    }
}

} // namespace parkfuse::server
