#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace parkfuse::test {

// An HTTP stand-in between the game and the real server that passes requests on, or fails them
// the way a sick backend or network does: answering 500 or garbage, slow, letting the server
// apply a request and then losing its reply, or showing the server's clock off by some seconds.
// Stop() makes its port refuse connections until the next Start().
class FaultProxy {
public:
    enum class Mode { Forward, Error500, Garbage, Slow };

    explicit FaultProxy(int serverPort) : mServerPort(serverPort) {}
    ~FaultProxy() { Stop(); }
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    // Listens on `port` (0: a free one); the port, or 0 when it could not bind.
    int Start(int port = 0)
    {
        {
            std::lock_guard lock(mMutex);
            mStopping = false;
        }
        mServer = std::make_unique<httplib::Server>();
        mServer->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            Serve(request, response);
        });
        mServer->Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
            Serve(request, response);
        });
        mPort = port == 0 ? mServer->bind_to_any_port("127.0.0.1") : (mServer->bind_to_port("127.0.0.1", port) ? port : 0);
        if (mPort <= 0)
            return 0;
        mThread = std::thread([this] { mServer->listen_after_bind(); });
        while (!mServer->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return mPort;
    }
    void Stop()
    {
        if (!mServer)
            return;
        {
            // Held replies are let go (to a game that gave up on them long ago).
            std::lock_guard lock(mMutex);
            mStopping = true;
        }
        mWake.notify_all();
        mServer->stop();
        if (mThread.joinable())
            mThread.join();
        mServer.reset();
    }

    void SetMode(Mode mode) { mMode = mode; }
    // Requests whose path holds `path` are answered 500 and never reach the server (empty: none).
    void FailPath(const std::string& path)
    {
        std::lock_guard lock(mMutex);
        mFailPath = path;
    }
    void SetServerPort(int port) { mServerPort = port; }
    // How long a Slow reply takes.
    void SetDelay(std::chrono::milliseconds delay) { mDelay = delay.count(); }
    int Served() const { return mServed; }

    // The next `count` requests whose path holds `path` reach the server, which applies them, but
    // their replies are held back for `hold` (past the game's time-out), or until Release() or
    // Stop() when `hold` is zero.
    void LoseReplies(const std::string& path, int count, std::chrono::milliseconds hold = {})
    {
        std::lock_guard lock(mMutex);
        mLosePath = path;
        mLoseCount = count;
        mHold = hold;
    }
    void Release()
    {
        {
            std::lock_guard lock(mMutex);
            mLoseCount = 0;
            ++mReleases;
        }
        mWake.notify_all();
    }
    // Replies lost so far, and how many are held now.
    int Lost() const { return mLost; }
    int Holding() const { return mHolding; }
    // Requests of a path that reached the server.
    int Forwarded(const std::string& path) const
    {
        std::lock_guard lock(mMutex);
        const auto found = mForwarded.find(path);
        return found == mForwarded.end() ? 0 : found->second;
    }
    // The clock sync's reply shows the server's time this many seconds off.
    void SetClockSkew(long long seconds) { mSkew = seconds; }

private:
    void Serve(const httplib::Request& request, httplib::Response& response)
    {
        ++mServed;
        if (Failing(request.path)) {
            response.status = 500;
            response.set_content("Internal Server Error", "text/plain");
            return;
        }
        switch (mMode.load()) {
        case Mode::Error500:
            response.status = 500;
            response.set_content("Internal Server Error", "text/plain");
            return;
        case Mode::Garbage:
            response.set_content("<html>{\"code\":0,\"data\":", "text/html");
            return;
        case Mode::Slow:
            std::this_thread::sleep_for(std::chrono::milliseconds(mDelay.load()));
            break;
        case Mode::Forward:
            break;
        }
        httplib::Client server("127.0.0.1", mServerPort.load());
        server.set_url_encode(false);
        const auto reply = request.method == "POST"
            ? server.Post(request.target.c_str(), request.body, request.get_header_value("Content-Type").c_str())
            : server.Get(request.target.c_str());
        if (!reply) {
            response.status = 502;
            return;
        }
        Count(request.path);
        response.status = reply->status;
        response.set_content(Skewed(request.path, reply->body), "application/json");
        HoldIfLost(request.path);
    }

    bool Failing(const std::string& path) const
    {
        std::lock_guard lock(mMutex);
        return !mFailPath.empty() && path.find(mFailPath) != std::string::npos;
    }

    void Count(const std::string& path)
    {
        std::lock_guard lock(mMutex);
        ++mForwarded[path];
    }

    std::string Skewed(const std::string& path, const std::string& body) const
    {
        if (mSkew == 0 || path != "/api/extApi/time")
            return body;
        auto reply = nlohmann::json::parse(body, nullptr, false);
        if (!reply.is_object() || !reply.contains("data") || !reply["data"].contains("timestamp"))
            return body;
        const long long server = std::stoll(reply["data"]["timestamp"].get<std::string>());
        reply["data"]["timestamp"] = std::to_string(server + mSkew.load());
        return reply.dump();
    }

    void HoldIfLost(const std::string& path)
    {
        std::unique_lock lock(mMutex);
        if (mLoseCount <= 0 || path.find(mLosePath) == std::string::npos)
            return;
        --mLoseCount;
        ++mLost;
        ++mHolding;
        const int releases = mReleases;
        const auto released = [&] { return mStopping || mReleases != releases; };
        if (mHold.count() > 0)
            mWake.wait_for(lock, mHold, released);
        else
            mWake.wait(lock, released);
        --mHolding;
    }

    std::atomic<int> mServerPort;
    std::atomic<Mode> mMode{Mode::Forward};
    std::atomic<long long> mDelay{0};
    std::atomic<int> mServed{0};
    std::atomic<long long> mSkew{0};
    std::atomic<int> mLost{0};
    std::atomic<int> mHolding{0};
    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::string mLosePath;
    std::string mFailPath;
    int mLoseCount = 0;
    std::chrono::milliseconds mHold{0};
    int mReleases = 0;
    bool mStopping = false;
    std::map<std::string, int> mForwarded;
    std::unique_ptr<httplib::Server> mServer;
    std::thread mThread;
    int mPort = 0;
};

} // namespace parkfuse::test
