#include "server/http/HttpFront.h"

#include "server/http/HttpSession.h"

#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <spdlog/spdlog.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace parkfuse::server {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// How long accepting pauses when every connection is busy or no descriptor is left.
constexpr auto kAcceptPause = std::chrono::milliseconds(20);

} // namespace

HttpFront::HttpFront(HttpHandler& handler, Options options)
    : mHandler(handler),
      mOptions(options),
      mTable(options.maxConnections),
      mWorkers(options.workers > 0 ? options.workers : 1),
      mIo(static_cast<int>(options.ioThreads > 0 ? options.ioThreads : 1)),
      mStrand(asio::make_strand(mIo)),
      mAcceptor(mStrand),
      mRetry(mStrand)
{
    mWork.emplace(mIo.get_executor());
}

HttpFront::~HttpFront()
{
    Stop();
    mWorkers.Shutdown();
}

int HttpFront::Bind(const std::string& host, int port)
{
    try {
        tcp::resolver resolver(mIo);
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
    asio::post(mStrand, [this] { Accept(); });
    mRunning = true;
    std::vector<std::thread> threads;
    for (size_t i = 1; i < mOptions.ioThreads; ++i) {
        threads.emplace_back([this] { mIo.run(); });
    }
    bool failed = false;
    try {
        mIo.run();
    } catch (const std::exception& error) {
        spdlog::error("network thread: {}", error.what());
        failed = true;
        mIo.stop();
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Answers still being made are posted to the stopped context and dropped with it.
    mWorkers.Shutdown();
    mRunning = false;
    return !failed;
}

void HttpFront::Stop()
{
    asio::post(mStrand, [this] { BeginStop(); });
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
    // Run ends once the last connection has sent its last reply.
    mWork.reset();
}

void HttpFront::Accept()
{
    if (mStopping) {
        return;
    }
    if (!mTable.MakeRoom()) {
        // Every connection has a request in hand: let the next wait in the backlog.
        mRetry.expires_after(kAcceptPause);
        mRetry.async_wait([this](boost::system::error_code error) {
            if (!error) {
                Accept();
            }
        });
        return;
    }
    mAcceptor.async_accept(asio::make_strand(mIo), [this](boost::system::error_code error, tcp::socket socket) {
        if (error == asio::error::operation_aborted || mStopping) {
            return;
        }
        if (error) {
            // Out of descriptors, for instance: try again shortly rather than spin.
            spdlog::warn("accept: {}", error.message());
            mRetry.expires_after(kAcceptPause);
            mRetry.async_wait([this](boost::system::error_code waited) {
                if (!waited) {
                    Accept();
                }
            });
            return;
        }
        boost::system::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        auto session = std::make_shared<HttpSession>(std::move(socket),
            HttpSession::Context{mOptions.limits, mHandler, mWorkers, mTable, mIo});
        mTable.Add(session);
        session->Start();
        Accept();
    });
}

} // namespace parkfuse::server
