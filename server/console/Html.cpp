#include "server/console/Html.h"

#include "server/store/Amount.h"

#include <ctime>

namespace parkfuse::server {
namespace {

std::string Format(int64_t unixSeconds, const char* format)
{
    const std::time_t time = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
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

} // namespace parkfuse::server
