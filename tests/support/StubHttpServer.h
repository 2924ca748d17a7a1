#pragma once

#include <httplib.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A scripted HTTP server on a free loopback port, serving from its own thread: every request
// goes to `reply`, and the targets asked for are recorded.
class StubHttpServer {
public:
    using Reply = std::function<void(const httplib::Request&, httplib::Response&)>;

    explicit StubHttpServer(Reply reply) : mReply(std::move(reply))
    {
        auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            {
                std::lock_guard lock(mMutex);
                mTargets.push_back(request.target);
                mBodies.push_back(request.body);
            }
            mReply(request, response);
        };
        mServer.Get(".*", handler);
        mServer.Post(".*", handler);
        mServer.set_keep_alive_timeout(1);
        mPort = mServer.bind_to_any_port("127.0.0.1");
        mThread = std::thread([this] { mServer.listen_after_bind(); });
        while (!mServer.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~StubHttpServer()
    {
        mServer.stop();
        mThread.join();
    }
    StubHttpServer(const StubHttpServer&) = delete;
    StubHttpServer& operator=(const StubHttpServer&) = delete;

    int Port() const { return mPort; }
    std::string Url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(mPort) + path; }
    // Path and query of every request so far, in order.
    std::vector<std::string> Targets() const
    {
        std::lock_guard lock(mMutex);
        return mTargets;
    }
    std::vector<std::string> Bodies() const
    {
        std::lock_guard lock(mMutex);
        return mBodies;
    }

private:
    Reply mReply;
    httplib::Server mServer;
    int mPort = 0;
    std::thread mThread;
    mutable std::mutex mMutex;
    std::vector<std::string> mTargets;
    std::vector<std::string> mBodies;
};

} // namespace testing_support
