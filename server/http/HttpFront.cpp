#include "server/http/HttpFront.h"

#include "server/http/HttpSession.h"

#include <boost/asio/post.hpp>
#include <spdlog/spdlog.h>

#include <stdexcept>
#include <thread>

namespace parkfuse::server {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// How long accepting pauses when every connection is busy or no descriptor is left.
constexpr auto kAcceptPause = std::chrono::milliseconds(20);

// Makes at least one, since the first also carries the acceptor and the retry timer. The hint of 1
// tells Asio that a single thread runs each context.
std::vector<std::unique_ptr<asio::io_context>> MakeContexts(size_t count)
{
    std::vector<std::unique_ptr<asio::io_context>> contexts;
    for (size_t i = 0; i < std::max<size_t>(count, 1); ++i) {
        contexts.push_back(std::make_unique<asio::io_context>(1));
    }
    return contexts;
}

} // namespace

HttpFront::HttpFront(HttpHandler& handler, Options options)
    : mHandler(handler),
      mOptions(options),
      mTable(options.maxConnections, options.maxPerSource, options.limits.progressGrace),
      mWorkers(options.workers > 0 ? options.workers : 1),
      mContexts(MakeContexts(options.ioThreads)),
      mAcceptor(*mContexts.front()),
      mRetry(*mContexts.front())
{
    for (auto& context : mContexts) {
        mWork.emplace_back(context->get_executor());
    }
}

HttpFront::~HttpFront()
{
    Stop();
    // The contexts are destroyed before mWorkers, so tasks that post answers to them must be
    // finished here.
    mWorkers.Shutdown();
}

int HttpFront::Bind(const std::string& host, int port)
{
    try {
        tcp::resolver resolver(*mContexts.front());
        const auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::passive);
        const tcp::endpoint endpoint = found.begin()->endpoint();
        mAcceptor.open(endpoint.protocol());
        mAcceptor.set_option(tcp::acceptor::reuse_address(true));
        mAcceptor.bind(endpoint);
        mAcceptor.listen(mOptions.backlog);
        return mAcceptor.local_endpoint().port();
    } catch (const boost::system::system_error& error) {
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + ": " + error.what());
    }
}

bool HttpFront::Run()
{
    if (!mAcceptor.is_open()) {
        return false;
    }
    // Posted rather than called, so a Stop made before Run is handled first and Accept finds
    // mStopping set.
    asio::post(*mContexts.front(), [this] { Accept(); });
    mRunning = true;
    std::atomic<bool> failed = false;
    auto serve = [&failed](asio::io_context& context) {
        try {
            context.run();
        } catch (const std::exception& error) {
            spdlog::error("network thread: {}", error.what());
            failed = true;
        }
    };
    std::vector<std::thread> threads;
    for (size_t i = 1; i < mContexts.size(); ++i) {
        threads.emplace_back([&serve, &context = *mContexts[i]] { serve(context); });
    }
    serve(*mContexts.front());
    if (failed) {
        // The other contexts may still hold their work guards, and the joins below would then wait
        // without end.
        for (auto& context : mContexts) {
            context->stop();
        }
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Answers still being made are posted to stopped contexts and dropped with them.
    mWorkers.Shutdown();
    mRunning = false;
    return !failed;
}

void HttpFront::Stop()
{
    asio::post(*mContexts.front(), [this] { BeginStop(); });
}

void HttpFront::BeginStop()
{
    if (mStopping) {
        return;
    }
    mStopping = true;
    boost::system::error_code ignored;
    mAcceptor.close(ignored);
    mRetry.cancel();
    mTable.CloseAll();
    // Each context ends once its last connection has sent its last reply.
    mWork.clear();
}

asio::io_context& HttpFront::NextContext()
{
    // With two contexts, connections go to 1, 0, 1, 0 and so on.
    mNext = (mNext + 1) % mContexts.size();
    return *mContexts[mNext];
}

void HttpFront::PauseAccepting()
{
    mRetry.expires_after(kAcceptPause);
    // When BeginStop cancels the timer, the wait ends with an error and the chain stops.
    mRetry.async_wait([this](boost::system::error_code error) {
        if (!error) {
            Accept();
        }
    });
}

void HttpFront::Accept()
{
    if (mStopping) {
        return;
    }
    if (!mTable.MakeRoom()) {
        // Every connection has a request in hand: let the next wait in the backlog.
        PauseAccepting();
        return;
    }
    asio::io_context& context = NextContext();
    mAcceptor.async_accept(context, [this, &context](boost::system::error_code error, tcp::socket socket) {
        if (error == asio::error::operation_aborted || mStopping) {
            return;
        }
        if (error) {
            // Out of descriptors, for instance: try again shortly rather than spin.
            spdlog::warn("accept: {}", error.message());
            PauseAccepting();
            return;
        }
        boost::system::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        auto session = std::make_shared<HttpSession>(
            std::move(socket), HttpSession::Context{mOptions.limits, mHandler, mWorkers, mTable, context});
        // At its source's limit, a connection takes the place of one of its own source, so
        // that one address cannot crowd out the others; when none can give way it is closed.
        if (mTable.MakeRoomFor(session->Source())) {
            mTable.Add(session);
            session->Start();
        } else {
            spdlog::debug("connection refused: its source holds {} busy connections", mOptions.maxPerSource);
        }
        Accept();
    });
}

} // namespace parkfuse::server
