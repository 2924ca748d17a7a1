#pragma once

#include "game/foundation/GameRandom.h"
#include "game/foundation/TextCodec.h"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <optional>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Vornhal {

// Weighted and random choices, clamps and hexadecimal conversions. All draws go through
// GameRandom, so they follow --seed.
class MathExt {
public:
    MathExt() = delete;

    // Weighted choice: index i comes up with probability weights[i] / total; a weight of 0 never
    // comes up. A totalWeight below 1 (callers pass 0) has the sum of the weights added to it.
    // Returns -1 for no weights; 0 when the total is below 1 or a given totalWeight exceeds the
    // real sum and the draw falls past the last weight.
    static int32_t GetIndexFromWeight(std::span<const int32_t> weights, int32_t totalWeight = 0);

    // The same over any other sequence of int32 weights (a list, a view).
    template <std::ranges::input_range Range>
        requires(!std::convertible_to<const Range&, std::span<const int32_t>>)
    static int32_t GetIndexFromWeight(const Range& weights, int32_t totalWeight = 0)
    {
        std::vector<int32_t> copy;
        for (const auto& weight : weights) {
            copy.push_back(static_cast<int32_t>(weight));
        }
        return GetIndexFromWeight(std::span<const int32_t>(copy), totalWeight);
    }

    // `total` distinct integers from [min, max) in the order drawn. Empty when min >= max; the
    // whole range ascending when total >= max - min.
    static std::vector<int32_t> GetRandomNum(int32_t min, int32_t max, int32_t total);

    // An element at a random index; an empty list throws std::out_of_range (a caller's bug).
    template <std::ranges::random_access_range Range>
    static decltype(auto) GetRandom(Range&& list)
    {
        const auto count = static_cast<int64_t>(std::ranges::size(list));
        if (count == 0) {
            throw std::out_of_range("GetRandom: empty list");
        }
        return std::ranges::begin(list)[GameRandom::RangeLong(0, count)];
    }

    template <std::ranges::forward_range Range, typename Value>
    static void SetArrayValues(Range&& array, const Value& value)
    {
        std::ranges::fill(array, value);
    }

    // Keeps an angle in degrees between min and max on the circle (all three wrapped into [0, 360)
    // first; angles beyond 180 count as the negative half).
    static float ClampAngle(float angle, float min, float max);

    // Clamps each component of any type with float members x, y and z.
    template <typename Vector3>
    static Vector3 ClampVector3(Vector3 target, const Vector3& min, const Vector3& max)
    {
        target.x = Clamp(target.x, min.x, max.x);
        target.y = Clamp(target.y, min.y, max.y);
        target.z = Clamp(target.z, min.z, max.z);
        return target;
    }

    // Through its four little-endian bytes and back: returns n.
    static int32_t IntToBitConverter(int32_t n);

    // Each byte of the encoded text in lowercase hex without a leading zero ("a", "ff"), each
    // followed by the separator.
    static std::string StringToHexString(std::string_view text, TextEncoding encoding, std::string_view separator);

    // Pairs of hex digits from the start (an odd last digit is ignored) decoded with the encoding;
    // none when a pair is not hexadecimal.
    static std::optional<std::string> HexStringToString(std::string_view hex, TextEncoding encoding);

    // Each byte as two uppercase hex digits; no bytes give the empty text.
    static std::string ByteToHexStr(std::span<const uint8_t> bytes);

    // Blanks removed, then pairs of hex digits as bytes; none on an odd number of digits or a
    // character that is not a hex digit.
    static std::optional<std::vector<uint8_t>> StrToHexByte(std::string_view hex);

private:
    // Mathf-style clamp: well defined also when min > max (min wins below, max above).
    static float Clamp(float value, float min, float max);
};

} // namespace Vornhal
