#include "game/foundation/StringExt.h"

#include "game/foundation/TextCodec.h"

#include <optional>

namespace Vornhal {

// The three texts are matched by hand, exactly as the patterns
//   query pair  (^|&)?(\w+)=([^&]+)(&|$)?
//   mail        \w+([-+.]\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*$
//   phone       ^[1]+\d{10}
// would match them (\w and \d being ASCII), without the weight of <regex>.
namespace {

bool IsWord(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A name=value pair starting at `pos`: an optional "&", a run of word characters, "=", and a value
// running to the next "&" or the end. On success returns where the match ends (past a closing "&").
std::optional<size_t> MatchPair(std::string_view text, size_t pos, std::string_view& name, std::string_view& value)
{
    size_t i = pos;
    if (i < text.size() && text[i] == '&') {
        ++i;
    }
    const size_t nameStart = i;
    while (i < text.size() && IsWord(text[i])) {
        ++i;
    }
    // The word run is greedy and "=" is no word character, so no shorter name can match instead.
    if (i == nameStart || i >= text.size() || text[i] != '=') {
        return std::nullopt;
    }
    name = text.substr(nameStart, i - nameStart);
    const size_t valueStart = ++i;
    while (i < text.size() && text[i] != '&') {
        ++i;
    }
    if (i == valueStart) {
        return std::nullopt;
    }
    value = text.substr(valueStart, i - valueStart);
    return i < text.size() ? i + 1 : i;
}

// Word runs joined by single separators from `separators`; true when the whole text is such a
// chain, and `sawDot` tells whether one of the separators was ".".
bool IsWordChain(std::string_view text, std::string_view separators, bool& sawDot)
{
    sawDot = false;
    bool afterWord = false;
    for (const char c : text) {
        if (IsWord(c)) {
            afterWord = true;
        } else if (afterWord && separators.find(c) != std::string_view::npos) {
            sawDot = sawDot || c == '.';
            afterWord = false;
        } else {
            return false;
        }
    }
    return afterWord;
}

} // namespace

void StringExt::ParseUrl(std::string_view url, std::string& baseUrl, std::multimap<std::string, std::string>& nvc)
{
    baseUrl.clear();
    nvc.clear();
    if (url.empty()) {
        return;
    }
    const auto question = url.find('?');
    if (question == std::string_view::npos) {
        baseUrl = url;
        return;
    }
    baseUrl = url.substr(0, question);
    const std::string_view query = url.substr(question + 1);
    for (size_t pos = 0; pos < query.size();) {
        std::string_view name;
        std::string_view value;
        const auto end = MatchPair(query, pos, name, value);
        if (!end) {
            ++pos;
            continue;
        }
        std::string lowered(name);
        for (char& c : lowered) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        nvc.emplace(std::move(lowered), std::string(value));
        pos = *end;
    }
}

bool StringExt::IsMail(std::string_view text)
{
    // Only the last "@" can start a domain that runs to the end; the local part needs just one
    // word character before it.
    const auto at = text.rfind('@');
    if (at == std::string_view::npos || at == 0 || !IsWord(text[at - 1])) {
        return false;
    }
    bool sawDot = false;
    return IsWordChain(text.substr(at + 1), "-.", sawDot) && sawDot;
}

bool StringExt::IsPhoneNum(std::string_view text)
{
    // At least one "1" and ten digits more: a "1" and then ten digits.
    if (text.size() < 11 || text[0] != '1') {
        return false;
    }
    for (size_t i = 1; i < 11; ++i) {
        if (!IsDigit(text[i])) {
            return false;
        }
    }
    return true;
}

std::string StringExt::ReplaceChar(std::string_view text, char32_t dest, int32_t start, int32_t end)
{
    std::string masked;
    masked.reserve(text.size());
    int64_t index = 0;
    for (size_t pos = 0; pos < text.size(); ++index) {
        const size_t length = TextCodec::Next(text, pos).length;
        if (index >= start && (end < 0 || index < end)) {
            TextCodec::Append(masked, dest);
        } else {
            masked.append(text.substr(pos, length));
        }
        pos += length;
    }
    return masked;
}

std::string StringExt::RestrictStringBytes(std::string_view input, int64_t len)
{
    int64_t width = 0;
    size_t pos = 0;
    while (pos < input.size()) {
        const size_t length = TextCodec::Next(input, pos).length;
        width += length == 1 && static_cast<unsigned char>(input[pos]) < 0x80 ? 1 : 2;
        if (width > len) {
            break;
        }
        pos += length;
    }
    return std::string(input.substr(0, pos));
}

} // namespace Vornhal
