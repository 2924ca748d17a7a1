#include "server/db/Database.h"

#include "server/db/Schema.h"

#include <chrono>

namespace parkfuse::server {
namespace {

constexpr auto kCheckpointInterval = std::chrono::milliseconds(100);
// Connections kept for reuse; more may be open while requests are in flight.
constexpr size_t kMaxIdle = 256;

} // namespace

Database::Lease::Lease(Database& owner, std::unique_ptr<Connection> connection)
    : mOwner(&owner), mConnection(std::move(connection))
{
}

Database::Lease::~Lease()
{
    if (mConnection) {
        mOwner->Release(std::move(mConnection));
    }
}

Database::Database(std::string path) : mPath(std::move(path))
{
    auto first = Open();
    Schema::Apply(*first);
    mIdle.push_back(std::move(first));
    mCheckpointer = std::thread([this] { CheckpointLoop(); });
}

Database::~Database()
{
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mStopSignal.notify_all();
    mCheckpointer.join();
    std::lock_guard lock(mMutex);
    if (!mIdle.empty()) {
        mIdle.front()->Checkpoint();
    }
}

Database::Lease Database::Acquire()
{
    {
        std::lock_guard lock(mMutex);
        if (!mIdle.empty()) {
            auto connection = std::move(mIdle.back());
            mIdle.pop_back();
            return Lease(*this, std::move(connection));
        }
    }
    return Lease(*this, Open());
}

void Database::Release(std::unique_ptr<Connection> connection)
{
    std::lock_guard lock(mMutex);
    if (mIdle.size() < kMaxIdle) {
        mIdle.push_back(std::move(connection));
    }
}

std::unique_ptr<Connection> Database::Open()
{
    return std::make_unique<Connection>(mPath, [this](int frames) { OnCommit(frames); }, &mGate);
}

void Database::OnCommit(int frames)
{
    if (frames < kPassiveFrames) {
        return;
    }
    const bool restart = frames >= kRestartFrames;
    {
        std::lock_guard lock(mMutex);
        if (mLogLong || (mLogGrowing && !restart)) {
            return;
        }
        (restart ? mLogLong : mLogGrowing) = true;
    }
    mStopSignal.notify_all();
}

void Database::CheckpointLoop()
{
    Connection connection(mPath);
    std::unique_lock lock(mMutex);
    for (;;) {
        mStopSignal.wait_for(lock, kCheckpointInterval, [this] { return mStopping || mLogLong || mLogGrowing; });
        if (mStopping) {
            return;
        }
        const bool logLong = mLogLong;
        mLogLong = false;
        mLogGrowing = false;
        lock.unlock();
        // A passive copy never finishes while writers keep appending, so a long log is
        // copied and emptied with the writers held at the gate. That pause is the only
        // brake on writers that outrun the disk, and it keeps the log near its limit.
        if (logLong || connection.Checkpoint() >= kRestartFrames) {
            mGate.Alone([&connection] { connection.RestartLog(); });
        }
        lock.lock();
    }
}

} // namespace parkfuse::server
