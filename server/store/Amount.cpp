/*
 * Converts amounts between decimal text in units and whole thousandths, refusing text out of range
 * on the way in.
 */
#include "server/store/Amount.h"

#include <charconv>
#include <cmath>

namespace parkfuse::server {

std::optional<int64_t> Amount::Parse(std::string_view text)
{
    // from_chars does not accept a leading plus. Just one is removed, so "++5" still fails.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 32) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters as in "5x". from_chars also reads "nan", which
    // would slip through both range comparisons, hence isfinite.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)
        || value < 0 || value > static_cast<double>(kMaxUnits)) {
        return std::nullopt;
    }
    // "1.2346" gives 1234.6 and so 1235. The largest result, 10^15, is still exact in a double.
    return std::llround(value * static_cast<double>(kScale));
}

double Amount::ToUnits(int64_t thousandths)
{
    return static_cast<double>(thousandths) / static_cast<double>(kScale);
}

std::string Amount::ToText(int64_t thousandths)
{
    std::string text = std::to_string(thousandths / kScale);
    int64_t fraction = thousandths % kScale;
    if (fraction != 0) {
        // Adding 1000 keeps the leading zeros: for 1050 the fraction 50 becomes "1050", then
        // "050", then "05", giving "1.05".
        std::string digits = std::to_string(fraction + kScale).substr(1);
        while (!digits.empty() && digits.back() == '0') {
            digits.pop_back();
        }
        text += '.' + digits;
    }
    return text;
}

} // namespace parkfuse::server
