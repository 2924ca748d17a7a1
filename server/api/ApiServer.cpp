#include "server/api/ApiServer.h"

#include "server/api/ApiService.h"

namespace parkfuse::server {

ApiServer::ApiServer(ApiService& service, Options options) : mService(service), mFront(*this, options) {}

ApiServer::~ApiServer()
{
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
    const std::string_view target = call.target;
    const size_t mark = target.find('?');
    const std::string_view path = target.substr(0, mark);
    const std::string_view query = mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1);
    ApiReply reply;
    if (path == "/healthz" && !call.post) {
        reply = mService.Healthy() ? ApiReply::Success({{"status", "ok"}})
                                   : ApiReply::Failure(ApiCode::Internal, "database unavailable", 503);
    } else {
        reply = mService.Handle(path, query, {call.post, call.body, call.peer});
    }
    return {reply.status, reply.Body(), static_cast<int>(reply.code), "application/json", {}};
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
    default:
        reply = ApiReply::Failure(ApiCode::NotFound, "not served", status);
    }
    return {reply.status, reply.Body(), static_cast<int>(reply.code), "application/json", {}};
}

std::string ApiServer::LoggedName(std::string_view path) const
{
    return path == "/healthz" || mService.Knows(path) ? std::string(path) : LoggedPath(path);
}

} // namespace parkfuse::server
