/*
 * Turns one backend call into its signed parameter text. Build collects the envelope and the
 * call's own parameters through Entries, has GetSign sign them, adds the signature as the last
 * entry and writes either a query or an object in braces. The signature and both output forms take
 * their values from ValueText, so a number is signed in the same form in which it is sent.
 * Redacted stands apart and works on finished text.
 */
#include "game/backend/RequestEnvelope.h"

#include "engine/net/SignedQuery.h"

#include <charconv>
#include <cmath>

namespace Vornhal {

namespace {

// Kept generic so that a float is formatted as a float: 0.1f gives "0.1", while widening it to
// double first would give 0.10000000149011612.
template <class F>
std::string FloatText(F value)
{
    // Whole values take the integer path, so 5.0 becomes "5". The 1e15 bound keeps the cast within
    // long long, and the finite test keeps NaN and infinity away from it.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
        const auto whole = static_cast<long long>(value);
        return whole == 0 ? std::string("0") : std::to_string(whole);
    }
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

parkfuse::net::QueryParams TextParams(const RequestParams& map)
{
    parkfuse::net::QueryParams params;
    params.reserve(map.size());
    for (const auto& [key, value] : map)
        params.emplace_back(key, RequestEnvelope::ValueText(value));
    return params;
}

} // namespace

std::string RequestEnvelope::ValueText(const RequestValue& value)
{
    struct Visitor {
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(std::int32_t v) const { return std::to_string(v); }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(float v) const { return FloatText(v); }
        std::string operator()(double v) const { return FloatText(v); }
    };
    return std::visit(Visitor{}, value);
}

std::int64_t RequestEnvelope::Timestamp(std::chrono::system_clock::time_point now)
{
    const double seconds = std::chrono::duration<double>(now.time_since_epoch()).count();
    return static_cast<std::int64_t>(std::nearbyint(seconds));
}

std::string RequestEnvelope::GetSign(const RequestParams& map, const std::string& secret)
{
    return parkfuse::net::SignedQuery::Sign(TextParams(map), secret);
}

// A null map means the call has no parameters of its own. Keys are not compared, so one repeated
// in the map appears twice.
RequestParams RequestEnvelope::Entries(const RequestParams* map) const
{
    RequestParams entries;
    entries.emplace_back("timestamp", std::to_string(timestamp));
    entries.emplace_back("appKey", appKey);
    entries.emplace_back("version", version);
    if (userId)
        entries.emplace_back("userId", *userId);
    if (map != nullptr)
        entries.insert(entries.end(), map->begin(), map->end());
    return entries;
}

std::string RequestEnvelope::Build(const RequestParams* map, bool json, const std::string& secret) const
{
    RequestParams entries = Entries(map);
    // The signature is computed before it is appended, so it covers every entry except itself.
    entries.emplace_back("sign", GetSign(entries, secret));
    if (!json)
        return parkfuse::net::QueryText::Join(TextParams(entries));
    std::string text = "{";
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0)
            text += ',';
        const auto& [key, value] = entries[i];
        text += '"' + key + "\":";
        if (std::holds_alternative<std::string>(value))
            text += '"' + ValueText(value) + '"';
        else
            text += ValueText(value);
    }
    return text + "}";
}

std::string RequestEnvelope::Redacted(const std::string& text)
{
    const auto query = text.find('?');
    std::size_t begin = query == std::string::npos ? 0 : query + 1;
    std::string out = text.substr(0, begin);
    while (begin <= text.size()) {
        auto end = text.find('&', begin);
        if (end == std::string::npos)
            end = text.size();
        const std::string part = text.substr(begin, end - begin);
        const auto eq = part.find('=');
        const std::string key = part.substr(0, eq);
        // Names must match exactly, including case, and a part without "=" is copied as it is. For
        // example "/get?phone=12&x=1" becomes "/get?phone=***&x=1".
        if (eq != std::string::npos && (key == "phone" || key == "email" || key == "sign" || key == "code"))
            out += key + "=***";
        else
            out += part;
        if (end < text.size())
            out += '&';
        // After the last part end equals the text's size, so begin moves one past it and the loop
        // stops.
        begin = end + 1;
    }
    return out;
}

} // namespace Vornhal
