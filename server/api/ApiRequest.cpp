/*
 * Reads typed values out of a request's parameters. The typed readers go through Text, which in
 * turn uses Find, so presence, length and control characters are checked before any conversion,
 * and each refusal leaves through Refuse as a BadRequest naming the parameter.
 */
#include "server/api/ApiRequest.h"

#include "server/api/ApiFailure.h"
#include "server/store/Amount.h"

#include <algorithm>

namespace parkfuse::server {
namespace {

[[noreturn]] void Refuse(std::string_view key, const char* what)
{
    throw ApiFailure(ApiCode::BadRequest, std::string(what) + ": " + std::string(key));
}

} // namespace

std::optional<std::string_view> ApiRequest::Find(std::string_view key) const
{
    for (const auto& [name, value] : mParams) {
        if (name == key) {
            return std::string_view(value);
        }
    }
    return std::nullopt;
}

std::string ApiRequest::Text(std::string_view key, size_t maxLength, bool allowEmpty) const
{
    const auto value = Find(key);
    if (!value || (value->empty() && !allowEmpty)) {
        Refuse(key, "missing parameter");
    }
    if (value->size() > maxLength) {
        Refuse(key, "parameter too long");
    }
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would otherwise be negative
    // and count as a control character.
    if (std::any_of(value->begin(), value->end(),
            [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
        Refuse(key, "bad characters in parameter");
    }
    return std::string(*value);
}

int64_t ApiRequest::Integer(std::string_view key) const
{
    // Eighteen digits give at most 999999999999999999, which fits int64_t, so stoll cannot
    // overflow. Signs and spaces are refused below, while leading zeros pass.
    const std::string text = Text(key, 18);
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        Refuse(key, "not an integer");
    }
    return std::stoll(text);
}

int64_t ApiRequest::AmountOf(std::string_view key) const
{
    const auto amount = Amount::Parse(Text(key, 32));
    if (!amount) {
        Refuse(key, "not an amount");
    }
    if (*amount == 0) {
        Refuse(key, "amount rounds to zero");
    }
    return *amount;
}

std::string ApiRequest::CurrencyOf(std::string_view key) const
{
    std::string currency = Text(key, kMaxCurrency);
    if (currency != mApp.currency) {
        Refuse(key, "unknown currency");
    }
    return currency;
}

} // namespace parkfuse::server
