/*
 * Each thread takes the oldest task from one queue guarded by mMutex and runs it with the lock
 * released. Shutdown sets mStopping, wakes the threads and joins them; a thread ends only once the
 * queue is empty too, so tasks already queued still run.
 */
#include "server/http/WorkerPool.h"

namespace parkfuse::server {

WorkerPool::WorkerPool(size_t threads)
{
    mThreads.reserve(threads);
    for (size_t i = 0; i < threads; ++i) {
        mThreads.emplace_back([this] { Work(); });
    }
}

WorkerPool::~WorkerPool()
{
    Shutdown();
}

void WorkerPool::Post(std::function<void()> task)
{
    {
        std::lock_guard lock(mMutex);
        mTasks.push_back(std::move(task));
    }
    mReady.notify_one();
}

void WorkerPool::Shutdown()
{
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mReady.notify_all();
    for (auto& thread : mThreads) {
        // False after an earlier Shutdown, as when the destructor follows one.
        if (thread.joinable()) {
            thread.join();
        }
    }
}

void WorkerPool::Work()
{
    for (;;) {
        // Declared inside the loop, so what a task holds, such as a session, is released before
        // the next wait.
        std::function<void()> task;
        {
            std::unique_lock lock(mMutex);
            mReady.wait(lock, [this] { return !mTasks.empty() || mStopping; });
            if (mTasks.empty()) {
                return;
            }
            task = std::move(mTasks.front());
            mTasks.pop_front();
        }
        task();
    }
}

} // namespace parkfuse::server
