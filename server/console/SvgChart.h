#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace parkfuse::server {

// A small bar chart drawn as inline SVG: one bar per day, scaled to the largest value.
class SvgChart {
public:
    struct Bar {
        std::string label; // under the bar
        int64_t value = 0; // its height
        std::string text;  // its figure, in the bar's tooltip
        std::string brief; // shown above the bar, where a long figure would not fit; text when empty
    };

    static std::string Bars(const std::string& title, const std::vector<Bar>& bars, const std::string& colour);
};

} // namespace parkfuse::server
