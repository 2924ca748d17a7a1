#include "server/api/ApiReply.h"

namespace parkfuse::server {

ApiReply ApiReply::Success(nlohmann::json data)
{
    ApiReply reply;
    reply.data = std::move(data);
    return reply;
}

ApiReply ApiReply::Failure(ApiCode code, std::string msg, int status)
{
    ApiReply reply;
    reply.code = code;
    reply.msg = std::move(msg);
    reply.status = status;
    return reply;
}

std::string ApiReply::Body() const
{
    const nlohmann::json body = {{"code", static_cast<int>(code)}, {"msg", msg}, {"data", data}};
    // Texts from outside may hold broken UTF-8; replace rather than fail.
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace parkfuse::server
