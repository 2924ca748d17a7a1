#pragma once

#include <httplib.h>

#include <atomic>
#include <string>

namespace parkfuse::server {

class ApiService;

// The HTTP front of the service: cpp-httplib with TCP_NODELAY, a listen backlog of 1024,
// keep-alive and a fixed pool of worker threads. Every GET goes to the service; "/healthz"
// answers while the database does. One log line per request: path, code, milliseconds.
class ApiServer {
public:
    struct Options {
        size_t threads = 64;       // at least the number of concurrent connections expected
        size_t queueLength = 1024; // accepted connections waiting for a worker
    };

    ApiServer(ApiService& service, Options options);
    ApiServer(const ApiServer&) = delete;
    ApiServer& operator=(const ApiServer&) = delete;
    ~ApiServer();

    // Binds host:port (port 0 picks a free one) and returns the bound port. Throws
    // std::runtime_error when the address cannot be bound.
    int Bind(const std::string& host, int port);
    // Serves until Stop; false when the server failed.
    bool Run();
    // Safe from any thread; returns at once.
    void Stop();
    bool IsRunning() const { return mServer.is_running(); }

private:
    void Serve(const httplib::Request& request, httplib::Response& response);

    ApiService& mService;
    httplib::Server mServer;
    std::atomic<int> mSocket{-1};
};

} // namespace parkfuse::server
