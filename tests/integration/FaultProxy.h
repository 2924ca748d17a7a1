#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace parkfuse::test {

// An HTTP stand-in between the game and the real server that passes requests on, or fails them
// the way a sick backend does. Stop() makes its port refuse connections until the next Start().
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
        mServer = std::make_unique<httplib::Server>();
        mServer->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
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
        mServer->stop();
        if (mThread.joinable())
            mThread.join();
        mServer.reset();
    }

    void SetMode(Mode mode) { mMode = mode; }
    void SetServerPort(int port) { mServerPort = port; }
    // How long a Slow reply takes.
    void SetDelay(std::chrono::milliseconds delay) { mDelay = delay.count(); }
    int Served() const { return mServed; }

private:
    void Serve(const httplib::Request& request, httplib::Response& response)
    {
        ++mServed;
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
        const auto reply = server.Get(request.target.c_str());
        if (!reply) {
            response.status = 502;
            return;
        }
        response.status = reply->status;
        response.set_content(reply->body, "application/json");
    }

    std::atomic<int> mServerPort;
    std::atomic<Mode> mMode{Mode::Forward};
    std::atomic<long long> mDelay{0};
    std::atomic<int> mServed{0};
    std::unique_ptr<httplib::Server> mServer;
    std::thread mThread;
    int mPort = 0;
};

} // namespace parkfuse::test
