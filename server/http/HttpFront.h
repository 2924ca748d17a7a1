#pragma once

#include "server/http/ConnectionTable.h"
#include "server/http/HttpLimits.h"
#include "server/http/WorkerPool.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace parkfuse::server {

class HttpHandler;

// An event-driven HTTP/1.1 front (Boost.Beast on Asio): a few network threads serve every
// connection, with keep-alive and pipelining, limits on the request head and body, a
// deadline for each request and a cap on open connections. What the handler can answer
// without waiting (HttpHandler::AnswerAtOnce) is answered on the network thread that read the
// request; the rest runs on a pool of worker threads of its own, so that nothing slow holds a
// network thread. Each network thread runs an io context of its own, and each connection
// stays on one of them, so connections need no locks.
class HttpFront {
public:
    struct Options {
        size_t ioThreads = 2;         // (the server's own defaults follow the machine: ServerOptions)
        size_t workers = 4;           // handler threads (database work)
        size_t maxConnections = 1000; // stalled, then idle ones make room for new ones
        size_t maxPerSource = 256;    // of one source address (see HttpSession::SourceOf); 0: no limit
        int backlog = 1024;
        HttpLimits limits;
    };

    HttpFront(HttpHandler& handler, Options options);
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;
    ~HttpFront();

    // Binds host:port (port 0 picks a free one) and listens; returns the bound port. Throws
    // std::runtime_error when the address cannot be bound.
    int Bind(const std::string& host, int port);
    // Serves until Stop, on the calling thread and ioThreads - 1 more; false on failure.
    bool Run();
    // Safe from any thread, also before Run; returns at once. Requests in hand are answered.
    void Stop();
    bool IsRunning() const { return mRunning; }
    size_t OpenConnections() const { return mTable.Size(); }

private:
    void Accept();
    void PauseAccepting();
    void BeginStop();
    boost::asio::io_context& NextContext();

    HttpHandler& mHandler;
    Options mOptions;
    // Declared before the io context: sessions still queued in it are destroyed with it and
    // leave the table then.
    ConnectionTable mTable;
    WorkerPool mWorkers;
    // The first one also accepts, pauses and stops, on the thread that calls Run.
    std::vector<std::unique_ptr<boost::asio::io_context>> mContexts;
    std::vector<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> mWork;
    size_t mNext = 0;
    boost::asio::ip::tcp::acceptor mAcceptor;
    boost::asio::steady_timer mRetry;
    std::atomic<bool> mRunning{false};
    bool mStopping = false;
};

} // namespace parkfuse::server
