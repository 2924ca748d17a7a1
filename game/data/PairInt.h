#pragma once

namespace Vornhal {

// A (key, value) pair of the configuration, e.g. "up to level key, multiply by value".
struct PairInt {
    int key = 0;
    int value = 0;

    PairInt() = default;
    PairInt(int k, int v) : key(k), value(v) {}
    bool operator==(const PairInt&) const = default;
};

struct PairFloat {
    float key = 0;
    float value = 0;

    PairFloat() = default;
    PairFloat(float k, float v) : key(k), value(v) {}
    bool operator==(const PairFloat&) const = default;
};

} // namespace Vornhal
