/*
 * Turns plain text, times and amounts into the strings the console's pages show. Times share one
 * UTC formatter, and amounts in thousandths share the store's decimal text. Capped sums gain the
 * prefix "over ", in full and in brief form alike.
 */
#include "server/console/Html.h"

#include "server/store/Amount.h"

#include <ctime>
#include <utility>

namespace parkfuse::server {
namespace {

std::string Format(int64_t unixSeconds, const char* format)
{
    const std::time_t time = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    // The longest format used here gives 20 characters for a four-digit year; a result that did
    // not fit would return size 0 and so an empty string.
    const size_t size = std::strftime(text, sizeof text, format, &parts);
    return std::string(text, size);
}

} // namespace

std::string Html::Escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Html::Time(int64_t unixSeconds)
{
    return Format(unixSeconds, "%Y-%m-%d %H:%M UTC");
}

std::string Html::Day(int64_t unixSeconds)
{
    return Format(unixSeconds, "%m-%d");
}

std::string Html::Amount(int64_t thousandths)
{
    return server::Amount::ToText(thousandths);
}

std::string Html::Amount(const CappedSum& thousandths)
{
    return (thousandths.Capped() ? "over " : "") + Amount(thousandths.Value());
}

std::string Html::Brief(const CappedSum& thousandths)
{
    constexpr int64_t kShownWhole = 100'000;
    const int64_t units = thousandths.Value() / server::Amount::kScale;
    if (units < kShownWhole) {
        return Amount(thousandths);
    }
    constexpr std::pair<int64_t, char> kSteps[] = {
        {1'000'000'000'000, 'T'}, {1'000'000'000, 'B'}, {1'000'000, 'M'}, {1'000, 'K'}};
    for (const auto& [step, suffix] : kSteps) {
        if (units >= step) {
            // Integer division cuts instead of rounding: 1,234,567 units / 100,000 = 12 tenths,
            // shown as "1.2M", and 999,999 units stay "999.9K".
            const int64_t tenths = units / (step / 10);
            return (thousandths.Capped() ? "over " : "") + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10)
                + suffix;
        }
    }
    return Amount(thousandths);
}

} // namespace parkfuse::server
