/*
 * Turns numbers into short money texts and builds shuffled integer ranges. Whole numbers pass
 * through FormatWhole, which splits off the sign, to FormatMagnitude, which cuts the decimal
 * digits as text. Floating values pass through FormatFraction, which writes small ones itself and
 * sends those above 10^minLen through CutToLong into the same whole-number path.
 */
#include "game/foundation/MathEx.h"

#include "engine/util/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numeric>
#include <string_view>

namespace Vornhal {

namespace {

constexpr std::array<std::string_view, 20> kUnitSuffixes = {
    "", "K", "M", "B", "T", "aa", "bb", "cc", "dd", "ee",
    "ff", "gg", "hh", "ii", "jj", "kk", "ll", "mm", "nn", "oo",
};

// The whole-number format of a magnitude, after the sign (if any) already in `text`.
std::string FormatMagnitude(std::string text, uint64_t magnitude, int32_t minLen)
{
    std::array<char, 24> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude).ptr;
    const std::string_view digits(buffer.data(), static_cast<size_t>(end - buffer.data()));
    const auto length = static_cast<int32_t>(digits.size());
    if (length <= minLen) {
        text += digits;
        return text;
    }
    // Each group of minLen digits below the leading one moves one suffix up: 123456 with minLen 3
    // gives (6 - 1) / 3 = 1, "K", and the 19 digits of INT64_MAX give 18 / 3 = 6, "bb".
    const auto unit = std::min<size_t>(static_cast<size_t>((length - 1) / minLen), kUnitSuffixes.size() - 1);
    int32_t head = length % minLen;
    // A remainder of 0 means the leading group is full: 123456 keeps 3 digits, while 1099 keeps 4
    // % 3 = 1.
    if (head == 0) {
        head = minLen;
    }
    text += digits.substr(0, static_cast<size_t>(head));
    text += '.';
    // This digit exists because length > minLen >= head at this point.
    text += digits[static_cast<size_t>(head)];
    text += kUnitSuffixes[unit];
    return text;
}

std::string FormatWhole(int64_t number, int32_t minLen)
{
    // FormatMagnitude divides by minLen, so 0 must not reach it.
    minLen = std::max(minLen, 1);
    if (number < 0) {
        // Unsigned negation also covers INT64_MIN.
        return FormatMagnitude("-", 0 - static_cast<uint64_t>(number), minLen);
    }
    return FormatMagnitude("", static_cast<uint64_t>(number), minLen);
}

int64_t CutToLong(double number)
{
    // 2^63 is exact in a double; anything at or beyond it clamps.
    constexpr double limit = 9223372036854775808.0;
    // Casting a double outside the int64_t range is undefined, so the bounds come first. NaN would
    // pass both tests; FormatFraction returns before calling this.
    if (number >= limit) {
        return INT64_MAX;
    }
    if (number <= -limit) {
        return INT64_MIN;
    }
    return static_cast<int64_t>(number);
}

} // namespace

std::string MathEx::FormatLong(int64_t number, int32_t minLen)
{
    return FormatWhole(number, minLen);
}

std::string MathEx::FormatInt(int32_t number, int32_t minLen)
{
    return FormatWhole(number, minLen);
}

std::string MathEx::FormatDouble(double number, int32_t minLen)
{
    return FormatFraction(number, minLen, 15);
}

std::string MathEx::FormatFloat(float number, int32_t minLen)
{
    // Seven digits hide the noise of widening: 0.1f becomes about 0.100000001490116 as a double.
    return FormatFraction(number, minLen, 7);
}

std::string MathEx::FormatFraction(double number, int32_t minLen, int significantDigits)
{
    minLen = std::max(minLen, 1);
    if (std::isnan(number)) {
        return "0";
    }
    if (number < 0) {
        std::string text = FormatFraction(-number, minLen, significantDigits);
        text.insert(text.begin(), '-');
        return text;
    }
    // The threshold is computed in single precision, as the amounts on screen always were.
    const auto threshold = static_cast<double>(std::pow(10.0f, static_cast<float>(minLen)));
    if (number > threshold) {
        return FormatWhole(CutToLong(number), minLen);
    }
    // Negative zero is not below 0 and arrives here, where it is replaced by plain zero to lose
    // its sign.
    std::string text = engine::FormatGeneral(number == 0 ? 0.0 : number, significantDigits);
    const auto width = static_cast<size_t>(minLen) + 2;
    if (text.size() < width) {
        return text;
    }
    const auto exponent = text.find('E');
    if (exponent == std::string::npos) {
        return text.substr(0, width);
    }
    // A tiny amount keeps its exponent and loses mantissa digits instead: 1.23456E-05 -> "1E-05",
    // never the misleading "1.234".
    const std::string tail = text.substr(exponent);
    std::string mantissa = text.substr(0, std::max<size_t>(1, width > tail.size() ? width - tail.size() : 1));
    // With minLen 4 the width is 6, so "1.23456E-05" leaves "1." as mantissa and the bare point is
    // dropped.
    if (mantissa.back() == '.') {
        mantissa.pop_back();
    }
    return mantissa + tail;
}

std::vector<int32_t> MathEx::RandomIntList(int32_t min, int32_t max)
{
    if (max <= min) {
        return {};
    }
    // The subtraction is done in 64 bits because max - min can exceed INT32_MAX.
    std::vector<int32_t> list(static_cast<size_t>(static_cast<int64_t>(max) - min));
    std::iota(list.begin(), list.end(), min);
    UnOrderList(list);
    return list;
}

} // namespace Vornhal
