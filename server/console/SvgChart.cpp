#include "server/console/SvgChart.h"

#include "server/console/Html.h"

#include <algorithm>

namespace parkfuse::server {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 150;
constexpr int kTop = 18;    // room for the value texts
constexpr int kBottom = 18; // room for the labels
constexpr int kCharWidth = 6; // about, of a digit of the value texts (9 units high)

} // namespace

std::string SvgChart::Bars(const std::string& title, const std::vector<Bar>& bars, const std::string& colour)
{
    int64_t largest = 1;
    for (const Bar& bar : bars) {
        largest = std::max(largest, bar.value);
    }
    const int count = std::max(1, static_cast<int>(bars.size()));
    const int slot = kWidth / count;
    const int plot = kHeight - kTop - kBottom;
    std::string svg = "<figure class=\"chart\"><figcaption>" + Html::Escape(title) + "</figcaption>"
        + "<svg viewBox=\"0 0 " + std::to_string(kWidth) + " " + std::to_string(kHeight)
        + "\" role=\"img\" aria-label=\"" + Html::Escape(title) + "\">";
    svg += "<line x1=\"0\" x2=\"" + std::to_string(kWidth) + "\" y1=\"" + std::to_string(kTop + plot) + "\" y2=\""
        + std::to_string(kTop + plot) + "\" stroke=\"#D9D9E3\"/>";
    for (size_t i = 0; i < bars.size(); ++i) {
        const Bar& bar = bars[i];
        // In floating point: values may reach the 64-bit limit, and a product of two would not fit.
        const double share = static_cast<double>(bar.value) / static_cast<double>(largest);
        const int height = bar.value <= 0 ? 0 : std::max(2, static_cast<int>(share * plot));
        const int x = static_cast<int>(i) * slot + slot / 6;
        const int width = std::max(2, slot * 2 / 3);
        const int middle = x + width / 2;
        svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(kTop + plot - height) + "\" width=\""
            + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" rx=\"3\" fill=\""
            + Html::Escape(colour) + "\"><title>" + Html::Escape(bar.label + ": " + bar.text) + "</title></rect>";
        if (bar.value > 0) {
            // Centred over its bar, but kept inside the chart at either end.
            const std::string& shown = bar.brief.empty() ? bar.text : bar.brief;
            const int half = static_cast<int>(shown.size()) * kCharWidth / 2;
            const int centre = std::clamp(middle, std::min(half, kWidth / 2), std::max(kWidth - half, kWidth / 2));
            svg += "<text x=\"" + std::to_string(centre) + "\" y=\"" + std::to_string(kTop + plot - height - 4)
                + "\" class=\"v\">" + Html::Escape(shown) + "</text>";
        }
        // Every other label, so that they do not run into each other on a phone.
        if (bars.size() <= 7 || (bars.size() - 1 - i) % 2 == 0) {
            svg += "<text x=\"" + std::to_string(middle) + "\" y=\"" + std::to_string(kHeight - 4) + "\" class=\"l\">"
                + Html::Escape(bar.label) + "</text>";
        }
    }
    return svg + "</svg></figure>";
}

} // namespace parkfuse::server
