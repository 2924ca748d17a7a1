/*
 * Signs parameter lists with a shared secret and checks such signatures. Build appends what Sign
 * computes; Verify takes the "sign" entry out and runs Sign over the rest, so both sides depend on
 * the same escaping and ordering.
 */
#include "engine/net/SignedQuery.h"

#include "engine/net/Sha1.h"

#include <openssl/crypto.h>

#include <algorithm>

namespace parkfuse::net {

std::string SignedQuery::Sign(const QueryParams& params, std::string_view secret)
{
    // Sorting a copy makes the digest independent of the caller's order, except among repeated
    // keys, which the stable sort leaves as they came.
    QueryParams sorted = params;
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const auto& a, const auto& b) { return a.first < b.first; });

    std::string text = QueryText::Join(sorted);
    // The timestamp enters twice, escaped in the joined text and raw here: a=1 and timestamp=5
    // hash as "a=1&timestamp=55" plus the secret.
    for (const auto& [key, value] : params) {
        if (key == kTimestampKey) {
            text += value;
            break;
        }
    }
    text += secret;
    return Sha1::Hex(text);
}

std::string SignedQuery::Build(const QueryParams& params, std::string_view secret)
{
    std::string query = QueryText::Join(params);
    if (!query.empty()) {
        query += '&';
    }
    query += kSignKey;
    query += '=';
    query += Sign(params, secret);
    return query;
}

bool SignedQuery::Verify(const QueryParams& params, std::string_view secret)
{
    QueryParams rest;
    rest.reserve(params.size());
    const std::string* sign = nullptr;
    for (const auto& entry : params) {
        if (entry.first != kSignKey) {
            rest.push_back(entry);
        } else if (sign != nullptr) {
            return false;
        } else {
            sign = &entry.second;
        }
    }
    return sign != nullptr && ConstantTimeEquals(Sign(rest, secret), *sign);
}

bool SignedQuery::ConstantTimeEquals(std::string_view a, std::string_view b)
{
    // Only the length may leak, and every signature has the same length.
    if (a.size() != b.size()) {
        return false;
    }
    return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace parkfuse::net
