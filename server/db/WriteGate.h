#pragma once

#include <condition_variable>
#include <mutex>

namespace parkfuse::server {

// Lets write transactions through one at a time, and none while the write-ahead log is being
// restarted. One at a time, because SQLite has one writer anyway: writers that met at its
// write lock would sleep in its busy handler, for milliseconds, between tries, and the more
// workers the fewer commits a second; here the next one goes in the moment the last leaves.
// The restart closes the gate, waits for the transaction inside and then works alone; closing
// takes precedence over entering, so a steady stream of writers cannot keep the log growing.
class WriteGate {
public:
    // Held by one write transaction for its whole life.
    class Pass {
    public:
        explicit Pass(WriteGate* gate);
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
        ~Pass();

    private:
        WriteGate* mGate;
    };

    // Runs work with no write transaction open or beginning.
    template <class Work>
    void Alone(Work&& work)
    {
        Close();
        work();
        Open();
    }

private:
    void Enter();
    void Leave();
    void Close();
    void Open();

    std::mutex mMutex;
    std::condition_variable mTurn; // writers wait for theirs
    std::condition_variable mIdle; // the restart waits for the gate to empty
    bool mBusy = false;            // a transaction is inside
    bool mClosed = false;
};

} // namespace parkfuse::server
