#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Vornhal {

// A failed request as error callbacks see it: a NetErrorCode or the HTTP status, and the
// transport's description when it gave one.
class ResponseError {
public:
    ResponseError(std::int64_t code, std::optional<std::string> msg) : errCode(code), errMsg(std::move(msg)) {}

    std::int64_t errCode;
    std::optional<std::string> errMsg;
};

} // namespace Vornhal
