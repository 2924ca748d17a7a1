#pragma once

#include "server/api/ApiCode.h"

#include <stdexcept>
#include <string>

namespace parkfuse::server {

// Thrown by a handler to refuse a request; the router turns it into a reply.
class ApiFailure : public std::runtime_error {
public:
    ApiFailure(ApiCode code, const std::string& message) : std::runtime_error(message), mCode(code) {}

    ApiCode Code() const { return mCode; }

private:
    ApiCode mCode;
};

} // namespace parkfuse::server
