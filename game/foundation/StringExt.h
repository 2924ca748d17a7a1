#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Vornhal {

// Query strings, mail and phone checks, masking and cutting texts to a display width.
// Positions and widths count characters (UTF-8 code points), never bytes, so no character is
// ever cut in half.
class StringExt {
public:
    StringExt() = delete;

    // baseUrl: the text before the first "?" (the whole url without one). nvc: every name=value
    // pair after it, the name lower-cased, values kept raw (no percent-decoding); repeated names
    // keep all their values in order; pairs with an empty value are skipped. Both outputs are
    // cleared first.
    static void ParseUrl(std::string_view url, std::string& baseUrl, std::multimap<std::string, std::string>& nvc);

    // Contains a mail address that ends the text.
    static bool IsMail(std::string_view text);

    // Starts with one or more 1s followed by ten digits.
    static bool IsPhoneNum(std::string_view text);

    // Characters at positions start .. end-1 replaced by dest; a negative end means the text's end.
    static std::string ReplaceChar(std::string_view text, char32_t dest, int32_t start, int32_t end);

    // The longest prefix whose display width is at most len: 1 for a one-byte character, 2 for
    // any other.
    static std::string RestrictStringBytes(std::string_view input, int64_t len);
};

} // namespace Vornhal
