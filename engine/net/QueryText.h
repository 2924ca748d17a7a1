#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace parkfuse::net {

// Query parameters in the order they are written; keys may repeat only if the caller lets them.
using QueryParams = std::vector<std::pair<std::string, std::string>>;

// The query-string text form shared by the game client and the backend service.
class QueryText {
public:
    // URL-safe form of a value: space -> "+", reserved and non-printable bytes -> "%xx"
    // (lowercase hex), everything else unchanged.
    static std::string Escape(std::string_view value);

    // Undoes Escape (and any %XX in either case, "+" -> space). Absent on a broken "%" sequence.
    static std::optional<std::string> Unescape(std::string_view text);

    // "key=escaped&key=escaped" in the given order.
    static std::string Join(const QueryParams& params);

    // Splits a query (without the leading "?") into unescaped pairs, in order. A part without
    // "=" is a key with an empty value; empty parts are skipped. Absent on a broken escape.
    static std::optional<QueryParams> Parse(std::string_view query);
};

} // namespace parkfuse::net
