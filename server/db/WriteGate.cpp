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
    mTurn.wait(lock, [this] { return !mClosed && !mBusy; });
    mBusy = true;
}

void WriteGate::Leave()
{
    {
        std::lock_guard lock(mMutex);
        mBusy = false;
    }
    mIdle.notify_all();
    mTurn.notify_one();
}

void WriteGate::Close()
{
    std::unique_lock lock(mMutex);
    mIdle.wait(lock, [this] { return !mClosed; });
    mClosed = true;
    mIdle.wait(lock, [this] { return !mBusy; });
}

void WriteGate::Open()
{
    {
        std::lock_guard lock(mMutex);
        mClosed = false;
    }
    mIdle.notify_all();
    mTurn.notify_all();
}

} // namespace parkfuse::server
