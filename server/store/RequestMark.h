#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace parkfuse::server {

// What a state-changing request leaves with its change, in the same transaction: its
// idempotency key, unique per account, when it carries one; else its signature. A request
// that is refused or rolled back can therefore be sent again, and one that was applied never
// twice, however it is stamped when it comes again.
struct RequestMark {
    RequestMark() = default;
    RequestMark(std::string signature, int64_t stamp) : sign(std::move(signature)), timestamp(stamp) {}

    std::string sign;
    int64_t timestamp = 0; // the request's own, in Unix seconds
    std::string key;       // the idempotency key; empty for a request without one
    std::string userId;    // the account the key belongs to
    int64_t now = 0;       // the server's clock when it arrived
};

// Thrown inside a store's transaction when the request's mark was recorded before.
class AlreadyServed : public std::runtime_error {
public:
    AlreadyServed() : std::runtime_error("request already served") {}
};

} // namespace parkfuse::server
