#pragma once

#include <string_view>

namespace parkfuse::server {

// What a request brings besides its path and query: the body of a POST (the one upload path
// takes one) and the client's address, for limits per address.
struct ApiCall {
    bool post = false;
    std::string_view body;
    std::string_view peer;
};

} // namespace parkfuse::server
