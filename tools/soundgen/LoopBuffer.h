#pragma once

#include <cstddef>

#include "Signal.h"
#include "StereoEffect.h"

namespace soundgen {

// A stereo buffer that is one turn of an endless loop: whatever runs past the end continues at the
// start, so a note's release or an echo that crosses the seam is heard where the loop restarts.
class LoopBuffer {
public:
    explicit LoopBuffer(std::size_t length);

    std::size_t Length() const { return mLength; }

    // Adds a mono sound starting at sample `start`, panned and scaled, wrapping round the end.
    void Add(const Signal& sound, std::size_t start, PanGains pan, float gain);

    // Adds another loop of the same length, scaled.
    void Mix(const LoopBuffer& other, float gain);

    // What the effect makes of this loop repeated for ever: it runs over two turns and keeps the
    // second, whose start already holds the tail of the turn before. Tails must fit in one turn.
    LoopBuffer ThroughEffect(StereoEffect& effect) const;

    // The loop turned so that it begins at sample `start`; it still joins seamlessly.
    Channels Rotated(std::size_t start) const;

    float Left(std::size_t i) const { return mLeft[i]; }
    float Right(std::size_t i) const { return mRight[i]; }

private:
    std::size_t mLength;
    Signal mLeft;
    Signal mRight;
};

}  // namespace soundgen
