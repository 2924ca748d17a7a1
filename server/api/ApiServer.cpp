/*
 * Splits each GET target into path and query, answers "/healthz" itself from the database probe
 * and passes everything else to the service, then packs the reply for the HTTP front, which calls
 * in through Answer and ErrorBody.
 */
#include "server/api/ApiServer.h"

#include "server/api/ApiService.h"

namespace parkfuse::server {

ApiServer::ApiServer(ApiService& service, Options options) : mService(service), mFront(*this, options) {}

ApiServer::~ApiServer()
{
    // The front was given this object as its handler, so it is told to stop before the members are
    // destroyed.
    mFront.Stop();
}

HttpAnswer ApiServer::Answer(std::string_view target)
{
    const size_t mark = target.find('?');
    // Without a "?" the mark is npos and substr keeps the whole target; "/healthz?x=1" still gives
    // the path "/healthz".
    const std::string_view path = target.substr(0, mark);
    const std::string_view query = mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1);
    ApiReply reply;
    if (path == "/healthz") {
        reply = mService.Healthy() ? ApiReply::Success({{"status", "ok"}})
                                   : ApiReply::Failure(ApiCode::Internal, "database unavailable", 503);
    } else {
        reply = mService.Handle(path, query);
    }
    return {reply.status, reply.Body(), static_cast<int>(reply.code), "application/json", {}};
}

std::string ApiServer::ErrorBody(int status)
{
    return ApiReply::Failure(ApiCode::NotFound, "not served", status).Body();
}

} // namespace parkfuse::server
