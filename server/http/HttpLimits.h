#pragma once

#include <chrono>
#include <cstddef>

namespace parkfuse::server {

// How much one connection may ask of the front, and for how long.
struct HttpLimits {
    std::chrono::milliseconds firstByteTimeout{2'000}; // a new connection's first byte
    std::chrono::milliseconds headDeadline{10'000};    // the whole request, from its first byte
    std::chrono::milliseconds idleTimeout{5'000};      // waiting for a next request to begin
    std::chrono::milliseconds writeTimeout{5'000};     // sending one reply
    std::chrono::milliseconds lingerTimeout{1'000};    // reading what a refused client still sends
    // A connection that has held its slot this long without a whole request is judged by
    // its pace when room is needed; one younger is given the time to send it.
    std::chrono::milliseconds progressGrace{1'000};
    size_t maxHead = 8 * 1024; // request line and header fields
    size_t maxFields = 64;
    size_t maxBody = 4 * 1024;
    size_t maxUploadBody = 256 * 1024; // the body of a POST to a path the handler takes uploads on
};

} // namespace parkfuse::server
