#include "server/http/HttpSession.h"

#include "server/http/ConnectionTable.h"
#include "server/http/HttpAnswer.h"
#include "server/http/HttpHandler.h"
#include "server/http/WorkerPool.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/write.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace parkfuse::server {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;

// Requests and pipelined requests queued behind them: room for one head, one body and a
// little more.
constexpr size_t kReadChunk = 4096;
// What a refused client may still send before the connection is closed anyway: room for an
// upload just past its own bound, so that it reads its refusal.
constexpr size_t kMaxLingered = 512 * 1024;

int64_t SteadyNow()
{
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

// Errors that only mean the peer went away or was too slow: closed without a reply.
bool IsDisconnect(const boost::beast::error_code& error)
{
    return error == http::error::end_of_stream || error == http::error::partial_message
        || error == asio::error::eof || error == asio::error::operation_aborted
        || error == boost::beast::error::timeout || error == asio::error::connection_reset
        || error == asio::error::broken_pipe || error == asio::error::bad_descriptor;
}

} // namespace

HttpSession::HttpSession(asio::ip::tcp::socket socket, const Context& context)
    : mContext(context),
      mStream(std::move(socket)),
      mSource(SourceOf(mStream.socket())),
      mBuffer(context.limits.maxHead + context.limits.maxBody + kReadChunk)
{
    mSince = SteadyNow();
}

HttpSession::~HttpSession()
{
    mContext.table.Remove(this);
}

std::string HttpSession::SourceOf(const asio::ip::tcp::socket& socket)
{
    boost::system::error_code error;
    const auto endpoint = socket.remote_endpoint(error);
    if (error) {
        return "-";
    }
    const asio::ip::address address = endpoint.address();
    if (!address.is_v6()) {
        return address.to_string();
    }
    const asio::ip::address_v6 v6 = address.to_v6();
    if (v6.is_v4_mapped()) {
        return asio::ip::make_address_v4(asio::ip::v4_mapped, v6).to_string();
    }
    // One subscriber's addresses share their first 64 bits.
    auto bytes = v6.to_bytes();
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return asio::ip::address_v6(bytes).to_string() + "/64";
}

void HttpSession::Start()
{
    // Moves from the accepting thread to the session's own. shared_from_this needs an existing
    // owner, so the constructor could not do this.
    asio::post(mStream.get_executor(), [self = shared_from_this()] { self->WaitForRequest(); });
}

void HttpSession::Close()
{
    // Set before posting, so MakeRoom stops counting this session at once. A Busy session is left
    // alone below: Write, or WaitForRequest after it, sees the flag and shuts the connection once
    // the reply is out.
    mClosing = true;
    asio::post(mStream.get_executor(), [self = shared_from_this()] {
        if (self->mPhase != Phase::Busy) {
            self->Shut();
        }
    });
}

ConnectionProgress HttpSession::Progress() const
{
    return {mPhase, mSince, mBytes};
}

void HttpSession::SetPhase(Phase phase)
{
    mPhase = phase;
    mSince = SteadyNow();
}

void HttpSession::WaitForRequest()
{
    if (mClosing || mShut) {
        Shut();
        return;
    }
    if (mBuffer.size() > 0) {
        ReadRequest(); // pipelined: the next request is here already
        return;
    }
    // A client sends its request as soon as it has connected; one that sends nothing holds
    // a slot for nobody, so it gets far less time than a client between two requests.
    const bool fresh = mPhase == Phase::Fresh;
    if (!fresh) {
        SetPhase(Phase::Idle);
    }
    mStream.expires_after(fresh ? mContext.limits.firstByteTimeout : mContext.limits.idleTimeout);
    mStream.async_read_some(mBuffer.prepare(kReadChunk),
        [self = shared_from_this()](boost::beast::error_code error, size_t bytes) {
            if (error) {
                self->Shut();
                return;
            }
            self->mBuffer.commit(bytes);
            self->ReadRequest();
        });
}

void HttpSession::ReadRequest()
{
    SetPhase(Phase::Head);
    mBytes = static_cast<int64_t>(mBuffer.size());
    mParser.emplace();
    mParser->eager(true);
    mParser->header_limit(static_cast<std::uint32_t>(mContext.limits.maxHead));
    // The parser judges a Content-Length as the head completes, before the path can be looked
    // at: it gets the larger bound, and BodyWithinItsBound holds each path to its own.
    mParser->body_limit(std::max(mContext.limits.maxBody, mContext.limits.maxUploadBody));
    // One deadline for the whole request, however it trickles in.
    mStream.expires_after(mContext.limits.headDeadline);
    Parse();
}

void HttpSession::Parse()
{
    boost::beast::error_code error;
    while (mBuffer.size() > 0 && !mParser->is_done()) {
        const size_t used = mParser->put(mBuffer.data(), error);
        mBuffer.consume(used);
        if (error == http::error::need_more) {
            error = {};
            break;
        }
        if (error) {
            OnRead(error);
            return;
        }
        if (!BodyWithinItsBound()) {
            return;
        }
        if (used == 0) {
            break;
        }
    }
    if (mParser->is_done()) {
        OnRead({});
        return;
    }
    ReadMore();
}

bool HttpSession::BodyWithinItsBound()
{
    if (!mParser->is_header_done()) {
        return true;
    }
    const auto& request = mParser->get();
    const std::string_view target(request.target().data(), request.target().size());
    const bool upload =
        request.method() == http::verb::post && mContext.handler.TakesUpload(target.substr(0, target.find('?')));
    const size_t limit = upload ? mContext.limits.maxUploadBody : mContext.limits.maxBody;
    const auto length = mParser->content_length();
    if ((length && *length > limit) || request.body().size() > limit) {
        OnRead(http::error::body_limit);
        return false;
    }
    return true;
}

bool HttpSession::Accepts(const Request& request) const
{
    if (request.method() == http::verb::get) {
        return true;
    }
    if (request.method() != http::verb::post) {
        return false;
    }
    const std::string_view target(request.target().data(), request.target().size());
    return mContext.handler.TakesForms() || mContext.handler.TakesUpload(target.substr(0, target.find('?')));
}

void HttpSession::ReadMore()
{
    const size_t room = mBuffer.max_size() - mBuffer.size();
    if (room == 0) {
        OnRead(http::error::buffer_overflow);
        return;
    }
    mStream.async_read_some(mBuffer.prepare(std::min(room, kReadChunk)),
        [self = shared_from_this()](boost::beast::error_code error, size_t bytes) {
            if (error) {
                self->OnRead(error == asio::error::eof ? http::error::partial_message : error);
                return;
            }
            self->mBuffer.commit(bytes);
            self->mBytes += static_cast<int64_t>(bytes);
            self->Parse();
        });
}

void HttpSession::OnRead(boost::beast::error_code error)
{
    if (error == http::error::header_limit) {
        Refuse(431, "request head too large");
    } else if (error == http::error::body_limit) {
        Refuse(413, "request body too large");
    } else if (error && IsDisconnect(error)) {
        if (error == boost::beast::error::timeout && mPhase == Phase::Head) {
            spdlog::debug("request not complete within its deadline");
        }
        Shut();
    } else if (error) {
        // Never the bytes themselves: they are the client's and may be anything.
        Refuse(400, "unreadable request");
    } else {
        const Request& request = mParser->get();
        const std::string_view target(request.target().data(), request.target().size());
        const auto method = http::to_string(request.method());
        const std::string where = std::string(method.data(), method.size()) + " "
            + mContext.handler.LoggedName(target.substr(0, target.find('?')));
        if (static_cast<size_t>(std::distance(request.begin(), request.end())) > mContext.limits.maxFields) {
            Refuse(431, where + ": too many header fields");
        } else if (!Accepts(request)) {
            Refuse(404, where);
        } else {
            Dispatch(request);
        }
    }
}

void HttpSession::Dispatch(const Request& request)
{
    SetPhase(Phase::Busy);
    const bool keepAlive = request.keep_alive();
    HttpHandler& handler = mContext.handler;
    const std::string_view target(request.target().data(), request.target().size());
    // What needs no waiting is answered here: handing it to a worker and back would cost two
    // thread wake-ups, more than most answers take.
    // An upload's body is for the workers: only a GET is answered here.
    if (!handler.TakesForms() && request.method() != http::verb::post) {
        const auto start = std::chrono::steady_clock::now();
        if (auto answer = handler.AnswerAtOnce(target)) {
            LogServed(handler, target, answer->code, start);
            Write(std::move(*answer), keepAlive);
            return;
        }
    }
    // Keeps the io context running while the answer is made, even when nothing else is.
    auto work = std::make_shared<asio::executor_work_guard<asio::io_context::executor_type>>(
        mContext.io.get_executor());
    HttpCall call;
    call.post = request.method() == http::verb::post;
    call.target = std::string(target);
    call.peer = mSource;
    if (handler.TakesForms()) {
        const auto cookie = request[http::field::cookie];
        call.cookie = std::string(cookie.data(), cookie.size());
    }
    if (call.post) {
        call.body = request.body();
    }
    mContext.workers.Post(
        [self = shared_from_this(), call = std::move(call), keepAlive, work = std::move(work)] {
            const auto start = std::chrono::steady_clock::now();
            HttpHandler& served = self->mContext.handler;
            HttpAnswer answer = served.Serve(call);
            LogServed(served, call.target, answer.code, start);
            asio::post(self->mStream.get_executor(), [self, answer = std::move(answer), keepAlive, work]() mutable {
                self->Write(std::move(answer), keepAlive);
            });
        });
}

void HttpSession::LogServed(
    const HttpHandler& handler, std::string_view target, int code, std::chrono::steady_clock::time_point start)
{
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    spdlog::info("{} code={} {:.3f}ms", handler.LoggedName(target.substr(0, target.find('?'))), code, ms);
}

void HttpSession::Refuse(int status, const std::string& what)
{
    spdlog::info("{} http={}", what, status);
    SetPhase(Phase::Busy);
    HttpAnswer answer = mContext.handler.Refusal(status);
    answer.status = status;
    mLingerAfter = true;
    Write(std::move(answer), false);
}

void HttpSession::Write(HttpAnswer answer, bool keepAlive)
{
    if (mShut) {
        return;
    }
    const bool keep = keepAlive && !mClosing;
    mResponse = {};
    mResponse.result(static_cast<unsigned>(answer.status));
    mResponse.version(11);
    mResponse.set(http::field::content_type, answer.contentType);
    for (const auto& [name, value] : answer.headers) {
        mResponse.insert(name, value);
    }
    mResponse.keep_alive(keep);
    mResponse.body() = std::move(answer.body);
    mResponse.prepare_payload();
    mStream.expires_after(mContext.limits.writeTimeout);
    http::async_write(mStream, mResponse, [self = shared_from_this(), keep](boost::beast::error_code error, size_t) {
        if (!error && self->mLingerAfter) {
            self->Linger();
        } else if (error || !keep) {
            self->Shut();
        } else {
            self->WaitForRequest();
        }
    });
}

void HttpSession::Linger()
{
    // A refused client may still be sending. Closing with its bytes unread would reset the
    // connection, and a reset can destroy the refusal before the client reads it; so the
    // front stops sending and reads what still comes for a moment. The connection no longer
    // counts as open and gives way to any new one.
    if (mLingered == 0) {
        mClosing = true;
        SetPhase(Phase::Head);
        mBytes = 0;
        boost::beast::error_code ignored;
        mStream.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
        mStream.expires_after(mContext.limits.lingerTimeout);
        mBuffer.consume(mBuffer.size());
    }
    mStream.async_read_some(mBuffer.prepare(kReadChunk),
        [self = shared_from_this()](boost::beast::error_code error, size_t bytes) {
            self->mLingered += bytes + 1;
            if (error || self->mLingered > kMaxLingered) {
                self->Shut();
                return;
            }
            self->mBuffer.commit(bytes);
            self->mBuffer.consume(self->mBuffer.size());
            self->Linger();
        });
}

void HttpSession::Shut()
{
    if (mShut) {
        return;
    }
    mShut = true;
    mClosing = true;
    boost::beast::error_code ignored;
    mStream.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    // Cancels a pending read or write; its handler then gets an error and calls Shut again, which
    // returns at the top.
    mStream.close();
}

} // namespace parkfuse::server
