#pragma once

#include "engine/scene/Handle.h"

#include <cstdint>

namespace engine {

class TweenRunner;

// Names one running tween, to ask whether it still runs or to kill it. Weak: it reads as done
// once the tween finished, was killed, or its runner's object is gone.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(TweenRunner* runner, std::uint64_t id);

    bool Running() const;
    // Stops the tween where it is, without its completion callback.
    void Kill();

private:
    Handle<TweenRunner> mRunner;
    std::uint64_t mId = 0;
};

} // namespace engine
