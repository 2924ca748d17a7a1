#pragma once

#include "server/db/Connection.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace parkfuse::server {

// The backend's SQLite file: a pool of connections (one per concurrent request) and a
// background thread that checkpoints the WAL, so that no request pays for it.
class Database {
public:
    // A connection borrowed from the pool; returns it when destroyed.
    class Lease {
    public:
        Lease(Database& owner, std::unique_ptr<Connection> connection);
        Lease(Lease&&) noexcept = default;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        ~Lease();

        Connection& operator*() const { return *mConnection; }
        Connection* operator->() const { return mConnection.get(); }

    private:
        Database* mOwner;
        std::unique_ptr<Connection> mConnection;
    };

    // Opens the file, creating it and the schema when missing. Throws DatabaseError.
    explicit Database(std::string path);
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    Lease Acquire();
    const std::string& Path() const { return mPath; }

private:
    void Release(std::unique_ptr<Connection> connection);
    void CheckpointLoop();

    std::string mPath;
    std::mutex mMutex;
    std::vector<std::unique_ptr<Connection>> mIdle;
    std::condition_variable mStopSignal;
    bool mStopping = false;
    std::thread mCheckpointer;
};

} // namespace parkfuse::server
