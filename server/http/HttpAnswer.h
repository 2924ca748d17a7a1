#pragma once

#include <string>

namespace parkfuse::server {

// What a handler sends back for one request: the HTTP status, the JSON body, and the
// service's own "code" for the request log.
struct HttpAnswer {
    int status = 200;
    std::string body;
    int code = 0;
};

} // namespace parkfuse::server
