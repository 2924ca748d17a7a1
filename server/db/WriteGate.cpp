/*
 * Counts the transactions inside under one mutex; a single condition variable serves both writers
 * waiting for the gate to open and a closer waiting for the count to reach zero.
 */
#include "server/db/WriteGate.h"

namespace parkfuse::server {

WriteGate::Pass::Pass(WriteGate* gate) : mGate(gate)
{
    if (mGate != nullptr) {
        mGate->Enter();
    }
}

WriteGate::Pass::~Pass()
{
    if (mGate != nullptr) {
        mGate->Leave();
    }
}

void WriteGate::Enter()
{
    std::unique_lock lock(mMutex);
    mChanged.wait(lock, [this] { return !mClosed; });
    ++mInside;
}

void WriteGate::Leave()
{
    {
        std::lock_guard lock(mMutex);
        --mInside;
    }
    mChanged.notify_all();
}

void WriteGate::Close()
{
    std::unique_lock lock(mMutex);
    mChanged.wait(lock, [this] { return !mClosed; });
    // Set before waiting for mInside, so newcomers are held back and the count can only fall. The
    // wait above admits one closer at a time.
    mClosed = true;
    mChanged.wait(lock, [this] { return mInside == 0; });
}

void WriteGate::Open()
{
    {
        std::lock_guard lock(mMutex);
        mClosed = false;
    }
    mChanged.notify_all();
}

} // namespace parkfuse::server
