#pragma once

#include <cstdint>
#include <utility>

namespace engine {

// A counter that moves whenever something that can alter a drawn frame changes: transforms,
// activity, the tree's shape and order, and every component property drawing reads. The view
// system skips recording a frame while it has not moved. One counter for the whole process:
// a change in another tree costs at most a frame recorded for nothing.
class ChangeMark {
public:
    static std::uint64_t Now() { return sMark; }
    static void Bump() { ++sMark; }

    // Stores `value` in `field`, moving the mark only when the value differs (setters called
    // every step with the same value leave a still screen still).
    template <class T, class V>
    static void Set(T& field, V&& value)
    {
        if (field == value)
            return;
        field = std::forward<V>(value);
        ++sMark;
    }

private:
    static inline std::uint64_t sMark = 1;
};

} // namespace engine
