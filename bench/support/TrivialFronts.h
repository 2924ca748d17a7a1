#pragma once

// The floors the server's front is measured against: a handler that answers a fixed body, on
// the server's own front and on cpp-httplib 0.11 with the tuning it needs (TCP_NODELAY, a
// listen backlog of 1024, keep-alive, a thread for every connection).

#include "server/http/HttpHandler.h"

#include <httplib.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <sys/socket.h>

namespace parkfuse::bench {

inline constexpr const char* kTrivialBody = R"({"code":0,"data":{},"msg":"success"})";

// atOnce: answered on the network thread, as the server answers its reads; otherwise on a
// worker, as its writes.
class TrivialHandler : public server::HttpHandler {
public:
    explicit TrivialHandler(bool atOnce = false) : mAtOnce(atOnce) {}

    server::HttpAnswer Answer(std::string_view) override { return {200, kTrivialBody, 0, "application/json", {}}; }
    std::optional<server::HttpAnswer> AnswerAtOnce(std::string_view target) override
    {
        return mAtOnce ? std::optional<server::HttpAnswer>(Answer(target)) : std::nullopt;
    }
    server::HttpAnswer Refusal(int status) override { return {status, kTrivialBody, 0, "application/json", {}}; }

private:
    bool mAtOnce;
};

// cpp-httplib, thread per connection, with its tuning; serves in the background.
class HttplibFront {
public:
    using Handler = std::function<std::string(std::string_view target)>;
    static constexpr int kThreads = 64;

    explicit HttplibFront(Handler handler) : mHandler(std::move(handler))
    {
        mServer.new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
        mServer.set_tcp_nodelay(true);
        mServer.set_keep_alive_max_count(1000);
        mServer.set_keep_alive_timeout(1);
        mServer.set_socket_options([this](socket_t sock) {
            int yes = 1;
            setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
            mSocket = sock;
        });
        mServer.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            response.set_content(mHandler(request.target), "application/json");
        });
        mPort = mServer.bind_to_any_port("127.0.0.1");
        ::listen(mSocket, 1024);
        mThread = std::thread([this] { mServer.listen_after_bind(); });
        while (!mServer.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    HttplibFront(const HttplibFront&) = delete;
    HttplibFront& operator=(const HttplibFront&) = delete;
    ~HttplibFront()
    {
        mServer.stop();
        mThread.join();
    }
    int Port() const { return mPort; }

private:
    Handler mHandler;
    httplib::Server mServer;
    int mSocket = -1;
    int mPort = 0;
    std::thread mThread;
};

} // namespace parkfuse::bench
