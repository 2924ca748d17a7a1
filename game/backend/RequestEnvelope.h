#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Vornhal {

// One parameter value of a backend call, written in its default text form.
using RequestValue = std::variant<std::string, std::int32_t, std::int64_t, float, double>;
// Parameters in the order they are written.
using RequestParams = std::vector<std::pair<std::string, RequestValue>>;

// The signed envelope of every backend call: "timestamp", "appKey", "version", "userId" (only
// when known), the call's own parameters, then "sign" over them all (see SignedQuery).
class RequestEnvelope {
public:
    std::int64_t timestamp = 0;
    std::string appKey;
    std::string version;
    std::optional<std::string> userId;

    // The parameter text: "key=escaped&..." in map order, or with `json` the "{...}" form with
    // numbers bare and everything else quoted, unescaped.
    std::string Build(const RequestParams* map, bool json, const std::string& secret) const;
    // The envelope entries followed by `map`'s, without "sign".
    RequestParams Entries(const RequestParams* map) const;

    // 40 lowercase hex digits of the signature of `map` (sorted by key).
    static std::string GetSign(const RequestParams& map, const std::string& secret);
    // Text: as is; integers in decimal; floats whole when whole, else their shortest form.
    static std::string ValueText(const RequestValue& value);
    // Unix seconds of `now`, rounded to the nearest (a tie to the even number).
    static std::int64_t Timestamp(std::chrono::system_clock::time_point now);
    // `text` (a query, or a URL with one) with the values of "phone", "email", "sign" and "code"
    // starred, so that debug logs never carry a player's contact details or a recovery code.
    static std::string Redacted(const std::string& text);
};

} // namespace Vornhal
