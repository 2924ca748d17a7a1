/*
 * Connects the HTTP front to ApiService. Each target is split into path and query; the health path
 * is answered here and everything else goes to the service, whose ApiReply becomes an HttpAnswer.
 * AnswerAtOnce may return empty, which leaves the request to Answer or Serve, where waiting is
 * allowed.
 */
#include "server/api/ApiServer.h"

#include "server/api/ApiService.h"

namespace parkfuse::server {
namespace {

constexpr std::string_view kHealthPath = "/healthz";

// Path and query of a request-target.
std::pair<std::string_view, std::string_view> Split(std::string_view target)
{
    const size_t mark = target.find('?');
    // Only the first "?" separates: "/a?b=1?c" gives "/a" and "b=1?c". Without one, substr(0,
    // npos) takes the whole target as the path.
    return {target.substr(0, mark), mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1)};
}

HttpAnswer ToAnswer(const ApiReply& reply)
{
    return {reply.status, reply.Body(), static_cast<int>(reply.code), "application/json", {}};
}

} // namespace

ApiServer::ApiServer(ApiService& service, Options options) : mService(service), mFront(*this, options) {}

ApiServer::~ApiServer()
{
    // The front calls back into this object, so it is told to stop while the overrides still
    // exist.
    mFront.Stop();
}

HttpAnswer ApiServer::Answer(std::string_view target)
{
    HttpCall call;
    call.target = target;
    return Serve(call);
}

HttpAnswer ApiServer::Serve(const HttpCall& call)
{
    const auto [path, query] = Split(call.target);
    if (path == kHealthPath && !call.post) {
        return ToAnswer(Health(mService.Healthy()));
    }
    return ToAnswer(mService.Handle(path, query, {call.post, call.body, call.peer}));
}

std::optional<HttpAnswer> ApiServer::AnswerAtOnce(std::string_view target)
{
    const auto [path, query] = Split(target);
    if (path == kHealthPath) {
        const auto healthy = mService.HealthyAtOnce();
        // Empty means undecided, not unhealthy; a false result is already a 503 answer.
        return healthy ? std::optional<HttpAnswer>(ToAnswer(Health(*healthy))) : std::nullopt;
    }
    const auto reply = mService.HandleAtOnce(path, query);
    return reply ? std::optional<HttpAnswer>(ToAnswer(*reply)) : std::nullopt;
}

ApiReply ApiServer::Health(bool healthy)
{
    return healthy ? ApiReply::Success({{"status", "ok"}})
                   : ApiReply::Failure(ApiCode::Internal, "database unavailable", 503);
}

bool ApiServer::TakesUpload(std::string_view path) const
{
    return mService.TakesBody(path);
}

HttpAnswer ApiServer::Refusal(int status)
{
    // The body's code names the refusal as the service's own codes do.
    ApiReply reply;
    switch (status) {
    case 400:
        reply = ApiReply::Failure(ApiCode::BadRequest, "unreadable request", status);
        break;
    case 413:
        reply = ApiReply::Failure(ApiCode::RequestTooLarge, "request body too large", status);
        break;
    case 431:
        reply = ApiReply::Failure(ApiCode::RequestTooLarge, "request head too large", status);
        break;
    // Any other status keeps its number in HTTP but carries the NotFound code: 405 goes out with
    // code 404.
    default:
        reply = ApiReply::Failure(ApiCode::NotFound, "not served", status);
    }
    return ToAnswer(reply);
}

std::string ApiServer::LoggedName(std::string_view path) const
{
    // An unknown path is text of the client's choosing, so it goes through LoggedPath instead of
    // being logged as it came.
    return path == kHealthPath || mService.Knows(path) ? std::string(path) : LoggedPath(path);
}

} // namespace parkfuse::server
