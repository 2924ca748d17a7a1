/*
 * Compares dotted versions by splitting each text at its dots and comparing the parts from the
 * left until two differ; digits are kept as text, so no number can overflow.
 */
#include "game/backend/AppVersion.h"

#include <algorithm>
#include <vector>

namespace Vornhal {

namespace {

struct Part {
    std::string digits; // leading digits, without leading zeros
    std::string rest;
};

std::vector<Part> Split(std::string_view text)
{
    std::vector<Part> parts;
    while (true) {
        const size_t dot = text.find('.');
        std::string_view piece = text.substr(0, dot);
        Part part;
        size_t i = 0;
        while (i < piece.size() && piece[i] >= '0' && piece[i] <= '9')
            ++i;
        part.digits = std::string(piece.substr(0, i));
        // For "007" this erases 2 characters and leaves "7"; for "0" or no digits the search gives
        // npos, min limits it to the length and the result is empty.
        part.digits.erase(0, std::min(part.digits.find_first_not_of('0'), part.digits.size()));
        part.rest = std::string(piece.substr(i));
        parts.push_back(std::move(part));
        if (dot == std::string_view::npos)
            break;
        text.remove_prefix(dot + 1);
    }
    return parts;
}

int ComparePart(const Part& a, const Part& b)
{
    // Numbers of any length: a longer digit run (without leading zeros) is larger.
    if (a.digits.size() != b.digits.size())
        return a.digits.size() < b.digits.size() ? -1 : 1;
    // With equal lengths, text order is numeric order.
    if (const int c = a.digits.compare(b.digits); c != 0)
        return c < 0 ? -1 : 1;
    // An empty rest sorts first, so "1.0" is older than "1.0b".
    if (const int c = a.rest.compare(b.rest); c != 0)
        return c < 0 ? -1 : 1;
    return 0;
}

} // namespace

std::string AppVersion::Current()
{
    return PARKFUSE_VERSION;
}

int AppVersion::Compare(std::string_view a, std::string_view b)
{
    auto left = Split(a);
    auto right = Split(b);
    const size_t count = std::max(left.size(), right.size());
    // Pads with empty parts, which equal "0": "1.0" and "1.0.0" compare equal.
    left.resize(count);
    right.resize(count);
    for (size_t i = 0; i < count; ++i)
        if (const int c = ComparePart(left[i], right[i]); c != 0)
            return c;
    return 0;
}

} // namespace Vornhal
