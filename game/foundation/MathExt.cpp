/*
 * Picks indices by weight, draws distinct integers, clamps angles and converts between bytes and
 * hex text. HexStringToString and StrToHexByte share HexPairs and differ in how they prepare its
 * input. ClampAngle rests on IsAfter and IsBefore, which need angles already wrapped by WrapAngle.
 */
#include "game/foundation/MathExt.h"

#include <cmath>
#include <numeric>
#include <unordered_set>

namespace Vornhal {

namespace {

std::optional<uint8_t> HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return static_cast<uint8_t>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<uint8_t>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<uint8_t>(c - 'A' + 10);
    }
    return std::nullopt;
}

// Reads two characters at a time and gives up at the first bad pair: "2F" becomes 2 << 4 | 15 =
// 47. An odd last character is not looked at, so a caller that must reject it checks the length
// first, as StrToHexByte does.
std::optional<std::vector<uint8_t>> HexPairs(std::string_view hex)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        const auto high = HexDigit(hex[i]);
        const auto low = HexDigit(hex[i + 1]);
        if (!high || !low) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<uint8_t>(*high << 4 | *low));
    }
    return bytes;
}

float WrapAngle(float angle)
{
    // fmod keeps the sign of its first argument: -30 stays -30 and then becomes 330.
    float wrapped = std::fmod(angle, 360.0f);
    if (wrapped < 0) {
        wrapped += 360.0f;
    }
    // -1e-7 + 360 rounds to 360 itself.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

bool IsHigh(float angle)
{
    return angle > 180.0f;
}

float Reduced(float angle)
{
    return IsHigh(angle) ? angle - 180.0f : angle;
}

// Tells whether p lies less than half a turn ahead of q. Within one half the larger angle is
// ahead; across halves the test flips: for p = 10 and q = 350, 10 < 170 makes p the later one,
// although its number is smaller.
bool IsAfter(float p, float q)
{
    return IsHigh(p) == IsHigh(q) ? Reduced(p) > Reduced(q) : Reduced(p) < Reduced(q);
}

bool IsBefore(float p, float q)
{
    return IsHigh(p) == IsHigh(q) ? Reduced(p) < Reduced(q) : Reduced(p) > Reduced(q);
}

} // namespace

int32_t MathExt::GetIndexFromWeight(std::span<const int32_t> weights, int32_t totalWeight)
{
    // 64-bit sums: many large weights must not wrap into a negative total.
    int64_t total = totalWeight;
    if (total < 1) {
        total += std::accumulate(weights.begin(), weights.end(), int64_t{0});
    }
    const int32_t fallback = weights.empty() ? -1 : 0;
    if (total < 1) {
        return fallback;
    }
    const int64_t r = GameRandom::RangeLong(0, total);
    int64_t sum = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        sum += weights[i];
        // The comparison is strict so that a weight of 0 cannot win. Weights {1, 3} have total 4:
        // a draw of 0 picks index 0, and draws 1 to 3 pick index 1.
        if (sum > r) {
            return static_cast<int32_t>(i);
        }
    }
    return fallback;
}

std::vector<int32_t> MathExt::GetRandomNum(int32_t min, int32_t max, int32_t total)
{
    if (min >= max) {
        return {};
    }
    const int64_t width = static_cast<int64_t>(max) - min;
    // Taking the whole range here uses no random draws, and it guarantees that the loop below has
    // enough distinct values to finish.
    if (total >= width) {
        std::vector<int32_t> all(static_cast<size_t>(width));
        std::iota(all.begin(), all.end(), min);
        return all;
    }
    std::vector<int32_t> drawn;
    if (total <= 0) {
        return drawn;
    }
    drawn.reserve(static_cast<size_t>(total));
    std::unordered_set<int32_t> seen;
    while (static_cast<int32_t>(drawn.size()) < total) {
        const int32_t n = GameRandom::RangeInt(min, max);
        // A repeated value is thrown away and drawn again, so the number of draws varies and grows
        // as total nears the width of the range.
        if (seen.insert(n).second) {
            drawn.push_back(n);
        }
    }
    return drawn;
}

float MathExt::ClampAngle(float angle, float min, float max)
{
    angle = WrapAngle(angle);
    min = WrapAngle(min);
    max = WrapAngle(max);
    // The lower bound is applied first, then the upper. For 350 between 10 and 90, 350 counts as
    // before 10, so x becomes 10, which is before 90 and is returned.
    const float x = IsAfter(angle, min) ? angle : min;
    return IsBefore(x, max) ? x : max;
}

float MathExt::Clamp(float value, float min, float max)
{
    // A NaN value fails both comparisons and is returned unchanged.
    if (value < min) {
        return min;
    }
    if (value > max) {
        return max;
    }
    return value;
}

int32_t MathExt::IntToBitConverter(int32_t n)
{
    const auto bits = static_cast<uint32_t>(n);
    const uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                              static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
    // A uint8_t promotes to int, so the top byte is cast first to keep its shift by 24 out of a
    // sign bit.
    const uint32_t back = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return static_cast<int32_t>(back);
}

std::string MathExt::StringToHexString(std::string_view text, TextEncoding encoding, std::string_view separator)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const uint8_t byte : TextCodec::Encode(text, encoding)) {
        if (byte >= 16) {
            hex += kDigits[byte >> 4];
        }
        hex += kDigits[byte & 0x0F];
        hex += separator;
    }
    return hex;
}

std::optional<std::string> MathExt::HexStringToString(std::string_view hex, TextEncoding encoding)
{
    const auto bytes = HexPairs(hex);
    if (!bytes) {
        return std::nullopt;
    }
    return TextCodec::Decode(*bytes, encoding);
}

std::string MathExt::ByteToHexStr(std::span<const uint8_t> bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const uint8_t byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0F];
    }
    return hex;
}

std::optional<std::vector<uint8_t>> MathExt::StrToHexByte(std::string_view hex)
{
    std::string digits;
    digits.reserve(hex.size());
    for (const char c : hex) {
        if (c != ' ') {
            digits += c;
        }
    }
    // The length is tested after the blanks are gone: "A B" holds two digits and gives the single
    // byte 0xAB.
    if (digits.size() % 2 != 0) {
        return std::nullopt;
    }
    return HexPairs(digits);
}

} // namespace Vornhal
