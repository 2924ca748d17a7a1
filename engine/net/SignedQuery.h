#pragma once

#include "engine/net/QueryText.h"

#include <string>
#include <string_view>

namespace parkfuse::net {

// The signature that proves a request's sender holds the shared application key: SHA-1 over
// the entries sorted by key ("key=escaped" joined by "&"), then the "timestamp" value, then
// the key. The key itself never travels.
class SignedQuery {
public:
    static constexpr std::string_view kSignKey = "sign";
    static constexpr std::string_view kTimestampKey = "timestamp";

    // 40 lowercase hex digits. Params must not hold "sign".
    static std::string Sign(const QueryParams& params, std::string_view secret);

    // The query text of params (in their order) followed by "sign".
    static std::string Build(const QueryParams& params, std::string_view secret);

    // True when params hold exactly one "sign" and it matches the signature of the other
    // entries. The comparison takes the same time wherever the texts differ.
    static bool Verify(const QueryParams& params, std::string_view secret);

    // Equality of two texts whose running time does not depend on where they differ.
    static bool ConstantTimeEquals(std::string_view a, std::string_view b);
};

} // namespace parkfuse::net
