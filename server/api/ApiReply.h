#pragma once

#include "server/api/ApiCode.h"

#include <nlohmann/json.hpp>

#include <string>

namespace parkfuse::server {

// One reply: the JSON object {"code", "msg", "data"} and the HTTP status it goes with.
struct ApiReply {
    ApiCode code = ApiCode::Ok;
    std::string msg = "success";
    nlohmann::json data = nlohmann::json::object();
    int status = 200;

    static ApiReply Success(nlohmann::json data);
    static ApiReply Failure(ApiCode code, std::string msg, int status = 200);

    std::string Body() const;
};

} // namespace parkfuse::server
