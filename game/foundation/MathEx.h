#pragma once

#include "game/foundation/GameRandom.h"

#include <cstdint>
#include <iterator>
#include <ranges>
#include <string>
#include <utility>
#include <vector>

namespace Vornhal {

// Money formats and integer shuffles.
//
// The money formats keep minLen leading digits' worth of number and one decimal digit, cut (never
// rounded), with a unit suffix: with minLen 3, 999 -> "999", 1099 -> "1.0K", 123456 -> "123.4K",
// INT64_MAX -> "9.2bb". Every caller in the game passes minLen 3. A minLen below 1 counts as 1.
// Negative numbers are written as "-" and the format of their magnitude.
class MathEx {
public:
    MathEx() = delete;

    static std::string FormatLong(int64_t number, int32_t minLen = 3);
    static std::string FormatInt(int32_t number, int32_t minLen = 3);

    // Up to 10^minLen: the general decimal form (15 significant digits for a double, 7 for a float),
    // cut to minLen + 2 characters: 123.456 -> "123.4", 7 -> "7". Above: the whole-number format of
    // the number cut toward zero: 1000.01 -> "1.0K". NaN is written as "0".
    static std::string FormatDouble(double number, int32_t minLen = 3);
    static std::string FormatFloat(float number, int32_t minLen = 3);

    // The max - min integers min .. max-1, shuffled with UnOrderList; empty when max <= min.
    static std::vector<int32_t> RandomIntList(int32_t min, int32_t max);

    // Shuffles in place: each position in turn is swapped with a position drawn from the whole
    // list (not only from the rest), as the game has always shuffled.
    template <std::ranges::random_access_range Range>
    static void UnOrderList(Range&& list)
    {
        const auto length = static_cast<int64_t>(std::ranges::size(list));
        auto first = std::ranges::begin(list);
        for (int64_t i = 0; i < length; ++i) {
            const int64_t j = GameRandom::RangeLong(0, length);
            std::ranges::iter_swap(first + i, first + j);
        }
    }

private:
    static std::string FormatFraction(double number, int32_t minLen, int significantDigits);
};

} // namespace Vornhal
