#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace parkfuse::server {

// A fixed number of threads for the database work of requests, so that a slow query holds
// a worker and never a network thread. The queue needs no bound of its own: every
// connection has at most one request in it, and connections are capped.
class WorkerPool {
public:
    explicit WorkerPool(size_t threads);
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    ~WorkerPool();

    void Post(std::function<void()> task);
    // Runs what is queued, then ends the threads. Safe to call more than once.
    void Shutdown();

private:
    void Work();

    std::mutex mMutex;
    std::condition_variable mReady;
    std::deque<std::function<void()>> mTasks;
    bool mStopping = false;
    std::vector<std::thread> mThreads;
};

} // namespace parkfuse::server
