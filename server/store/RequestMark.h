#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace parkfuse::server {

// The signature of a state-changing request. It is recorded in the same transaction as the
// change it brings, so a request that is refused or rolled back can still be sent again,
// and one that was applied never twice.
struct RequestMark {
    std::string sign;
    int64_t timestamp = 0; // the request's own, in Unix seconds
};

// Thrown inside a store's transaction when the request's mark was recorded before.
class AlreadyServed : public std::runtime_error {
public:
    AlreadyServed() : std::runtime_error("request already served") {}
};

} // namespace parkfuse::server
