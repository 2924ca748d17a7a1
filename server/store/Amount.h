#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace parkfuse::server {

// Currency amounts are stored as whole thousandths of a unit, so that sums are exact.
class Amount {
public:
    static constexpr int64_t kScale = 1000;
    // The largest amount one request may move, and the largest balance, in units.
    static constexpr int64_t kMaxUnits = 1'000'000'000'000;

    // Reads a non-negative decimal text ("5", "0.5", "1.5E+07"), rounded to the nearest
    // thousandth. Absent when it is not a finite number in 0..kMaxUnits.
    static std::optional<int64_t> Parse(std::string_view text);
    static double ToUnits(int64_t thousandths);
    // Shortest decimal text of the amount in units ("5", "0.5").
    static std::string ToText(int64_t thousandths);
};

} // namespace parkfuse::server
