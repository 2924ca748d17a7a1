#pragma once

#include "server/http/ConnectionProgress.h"
#include "server/http/HttpLimits.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace parkfuse::server {

class ConnectionTable;
class HttpHandler;
class WorkerPool;
struct HttpAnswer;

// One client connection: reads requests one after another (pipelined ones included, in
// order), answers each at once where the handler can, else hands it to the worker pool, and
// writes its reply. A new connection must send
// its first byte within the first-byte time-out, a whole request must arrive within the head
// deadline from its first byte, and a connection waiting for its next request is closed
// after the idle time-out. Counts the bytes of the request arriving, so that the front can
// tell a slow one from a served one. Runs on the one network thread of its io context.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    using Phase = ConnectionProgress::Phase;

    struct Context {
        const HttpLimits& limits;
        HttpHandler& handler;
        WorkerPool& workers;
        ConnectionTable& table;
        boost::asio::io_context& io;
    };

    HttpSession(boost::asio::ip::tcp::socket socket, const Context& context);
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;
    ~HttpSession();

    void Start();
    // Safe from any thread. A request being handled is answered first.
    void Close();

    bool IsClosing() const { return mClosing; }
    // Safe from any thread.
    ConnectionProgress Progress() const;
    // The source address whose connections are counted together (see SourceOf).
    const std::string& Source() const { return mSource; }
    // The peer's address for logs and limits: an IPv4 address, or an IPv6 address's /64
    // (one host's usual share), so that one host cannot pose as many.
    static std::string SourceOf(const boost::asio::ip::tcp::socket& socket);

private:
    using Request = boost::beast::http::request<boost::beast::http::string_body>;

    void SetPhase(Phase phase);
    void WaitForRequest();
    void ReadRequest();
    void ReadMore();
    void Parse();
    void OnRead(boost::beast::error_code error);
    bool Accepts(const Request& request) const;
    // The upload path alone may bring a body past the common bound, up to its own.
    bool BodyWithinItsBound();
    void Dispatch(const Request& request);
    // The request's log line: path as the handler names it, code, milliseconds since start.
    static void LogServed(
        const HttpHandler& handler, std::string_view target, int code, std::chrono::steady_clock::time_point start);
    void Refuse(int status, const std::string& what);
    void Write(HttpAnswer answer, bool keepAlive);
    void Linger();
    void Shut();

    Context mContext;
    boost::beast::tcp_stream mStream;
    std::string mSource;
    boost::beast::flat_buffer mBuffer;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> mParser;
    boost::beast::http::response<boost::beast::http::string_body> mResponse;
    std::atomic<bool> mClosing{false};
    std::atomic<Phase> mPhase{Phase::Fresh};
    std::atomic<int64_t> mSince{0};
    std::atomic<int64_t> mBytes{0};
    size_t mLingered = 0;       // bytes drained after a refusal
    bool mLingerAfter = false; // the reply being written is a refusal
    bool mShut = false;
};

} // namespace parkfuse::server
