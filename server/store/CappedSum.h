#pragma once

#include <cstdint>
#include <limits>

namespace parkfuse::server {

// A non-negative sum that cannot overflow: past the largest 64-bit value it stays there and
// says so, so that a report shows "over" that figure instead of a wrapped or wrong one.
class CappedSum {
public:
    static constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

    // Adds value × scale; a negative value or scale is taken as 0.
    void Add(int64_t value, int64_t scale = 1)
    {
        int64_t product = 0;
        if (value <= 0 || scale <= 0) {
            return;
        }
        if (__builtin_mul_overflow(value, scale, &product) || __builtin_add_overflow(mValue, product, &mValue)) {
            mValue = kMax;
            mCapped = true;
        }
    }

    int64_t Value() const { return mValue; }
    // True when the true sum is larger than Value().
    bool Capped() const { return mCapped; }

private:
    int64_t mValue = 0;
    bool mCapped = false;
};

} // namespace parkfuse::server
