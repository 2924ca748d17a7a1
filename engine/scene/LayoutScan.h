#pragma once

#include <cstdint>

namespace engine {

// Whether an object's subtree held a live layout element when last looked at, and in which
// change generation: a subtree without one, where nothing changed since, needs no layout pass.
struct LayoutScan {
    std::uint64_t generation = 0;
    bool any = true;
};

} // namespace engine
