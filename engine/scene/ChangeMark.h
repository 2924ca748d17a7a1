#pragma once

#include <cstdint>
#include <utility>

namespace engine {

class GameObject;

// A counter that moves whenever something that can alter a drawn frame changes: transforms,
// activity, the tree's shape and order, and every component property drawing reads. The view
// system skips recording a frame while it has not moved. One counter for the whole process:
// a change in another tree costs at most a frame recorded for nothing.
// A change is also marked on the object it belongs to and on each of its ancestors (with the
// generation of the frame being changed), so that a subtree that nothing touched since it was
// recorded can keep its recorded commands. The epoch moves for what no object owns (a picture
// replaced, textures lost): every subtree is recorded again.
class ChangeMark {
public:
    static std::uint64_t Now() { return sMark; }
    static void Bump() { ++sMark; }
    // Moves the mark for a change in `object` (none: an object still being built, or not in a
    // tree), and marks it and its ancestors changed in this generation.
    static void Touch(GameObject* object);
    // Moves the mark and the epoch: no recorded subtree can be trusted any more.
    static void TouchAll()
    {
        ++sMark;
        ++sEpoch;
    }

    // Stores `value` in `field` of something drawn as part of `object`, moving the mark only when
    // the value differs (setters called every step with the same value leave a still screen still).
    template <class T, class V>
    static void Set(T& field, V&& value, GameObject* object)
    {
        if (field == value)
            return;
        field = std::forward<V>(value);
        Touch(object);
    }

    // Changes from now on belong to the next recorded frame.
    static std::uint64_t Generation() { return sGeneration; }
    static void NextGeneration() { ++sGeneration; }
    static std::uint64_t Epoch() { return sEpoch; }

private:
    static inline std::uint64_t sMark = 1;
    static inline std::uint64_t sGeneration = 1;
    static inline std::uint64_t sEpoch = 1;
};

} // namespace engine
