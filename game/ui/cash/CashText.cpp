/*
 * Converts backend texts and numbers for the cash dialog without throwing on bad input: each
 * function has a fixed answer for what it can't convert. The functions keep no state and can be
 * called in any order.
 */
#include "game/ui/cash/CashText.h"

#include "game/backend/BackendHost.h"
#include "game/data/Texts.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace Vornhal {

// from_chars skips no spaces and takes no plus sign, so " 5" and "+5" fail while "-5" passes.
// "12a" stops at the letter, and ptr != end refuses it.
std::optional<std::int64_t> CashText::ParseId(const std::string& text)
{
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::string CashText::AsFloat(const std::string& text)
{
    float value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars also reads "inf" and "nan" as floats; isfinite sends those back as plain text.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        return text;
    return fmt::format("{}", value);
}

std::int64_t CashText::WholeNumber(double amount)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(amount))
        return 0;
    // The limit lies a little under 2^63, about 9.22e18, so the cast never sees a value out of
    // range.
    if (amount >= 9.2e18)
        return std::numeric_limits<std::int64_t>::max();
    if (amount <= -9.2e18)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(amount);
}

int CashText::SecondsLeft(DateTime registered, DateTime now, float delay)
{
    const double elapsed = std::trunc(now.SecondsSince(registered));
    // With a delay of 60, 12.7 seconds elapsed count as 12 and leave 48. A registration 5 seconds
    // ahead would give 65 and is cut to 60.
    const double left = std::min<double>(delay, delay - elapsed);
    // The floor of -1 marks any expired delay and keeps a very old registration within int.
    return static_cast<int>(std::max(left, -1.0));
}

std::string CashText::PayoutNote(const std::string& apiHost)
{
    const std::string host = BackendHost(apiHost);
    if (host.empty())
        return Tr("Payouts are handled by the backend service this game is connected to.");
    return TrFormat("Payouts are handled by the backend service this game is connected to ({0}).", host);
}

} // namespace Vornhal
