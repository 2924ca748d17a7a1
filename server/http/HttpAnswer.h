#pragma once

#include <string>
#include <utility>
#include <vector>

namespace parkfuse::server {

// What a handler sends back for one request: the HTTP status, the body, and the service's
// own "code" for the request log.
struct HttpAnswer {
    int status = 200;
    std::string body;
    int code = 0;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers; // extra response fields
};

} // namespace parkfuse::server
