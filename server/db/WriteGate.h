#pragma once

#include <condition_variable>
#include <mutex>

namespace parkfuse::server {

// Lets write transactions through, except while the write-ahead log is being restarted: the
// restart closes the gate, waits for the transactions inside and then works alone. Closing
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
    std::condition_variable mChanged;
    int mInside = 0;
    bool mClosed = false;
};

} // namespace parkfuse::server
