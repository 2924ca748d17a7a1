/*
 * Converts key/value pairs to query text and back. Join passes values through Escape, which
 * consults a table built at compile time. Parse cuts the text at "&" and "=" first and only then
 * runs Unescape on both halves, so an escaped separator inside a value stays data. One broken
 * escape makes the whole parse come back absent.
 */
#include "engine/net/QueryText.h"

#include <array>

namespace parkfuse::net {
namespace {

// The bytes that Escape keeps as they are: printable ASCII minus the reserved punctuation.
constexpr std::array<bool, 256> MakeKeptTable()
{
    // Letters, digits and ()*-._~ end up true; control bytes, space, DEL and bytes from 0x80 up
    // start false and stay so.
    std::array<bool, 256> kept{};
    for (int c = 0x21; c <= 0x7E; ++c) {
        kept[static_cast<size_t>(c)] = true;
    }
    for (char c : std::string_view("@&;:<>=?\"'/\\!#%+$,{}|^[]`")) {
        kept[static_cast<unsigned char>(c)] = false;
    }
    return kept;
}

constexpr std::array<bool, 256> kKept = MakeKeptTable();
constexpr char kHex[] = "0123456789abcdef";

int HexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::string QueryText::Escape(std::string_view value)
{
    std::string out;
    out.reserve(value.size() + value.size() / 2);
    for (char ch : value) {
        // Unsigned, because a negative char would index outside the table.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte == ' ') {
            out += '+';
        } else if (kKept[byte]) {
            out += ch;
        } else {
            out += '%';
            // High half first: "/" is 0x2F and becomes "%2f".
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

std::optional<std::string> QueryText::Unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '+') {
            out += ' ';
        } else if (ch == '%') {
            // Both digits must lie inside the text: "%41" passes at i = 0 because 2 < 3, while
            // "%4" fails.
            if (i + 2 >= text.size()) {
                return std::nullopt;
            }
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += ch;
        }
    }
    return out;
}

// Keys go out unescaped, so they must not contain characters that Parse treats specially, such as
// "&", "=", "%" or "+".
std::string QueryText::Join(const QueryParams& params)
{
    std::string out;
    for (const auto& [key, value] : params) {
        if (!out.empty()) {
            out += '&';
        }
        out += key;
        out += '=';
        out += Escape(value);
    }
    return out;
}

std::optional<QueryParams> QueryText::Parse(std::string_view query)
{
    QueryParams params;
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (part.empty()) {
            continue;
        }
        // The first "=" splits, so "a=b=c" yields key "a" and value "b=c"; without one, substr(0,
        // npos) takes the whole part as the key.
        const size_t eq = part.find('=');
        auto key = Unescape(part.substr(0, eq));
        auto value = Unescape(eq == std::string_view::npos ? std::string_view() : part.substr(eq + 1));
        if (!key || !value) {
            return std::nullopt;
        }
        params.emplace_back(std::move(*key), std::move(*value));
    }
    return params;
}

} // namespace parkfuse::net
