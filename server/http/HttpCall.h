#pragma once

#include <string>

namespace parkfuse::server {

// One request as a handler that takes forms sees it.
struct HttpCall {
    bool post = false;
    std::string target; // path, "?", query
    std::string cookie; // the Cookie field, as sent
    std::string body;   // the form of a POST, or the body of a POST the handler takes
    std::string peer;   // the client's address (see HttpSession::SourceOf)
};

} // namespace parkfuse::server
