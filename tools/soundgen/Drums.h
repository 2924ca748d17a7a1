#pragma once

#include <cstdint>

#include "Signal.h"

// The light percussion of the music. Each renders one mono hit at velocity 0..1; noisy hits take
// a seed so that every hit differs a little yet the file stays the same from build to build.
namespace soundgen::drums {

// Soft kick: a sine falling from a thump to a low tone.
Signal Kick(double velocity);

// Snare: a short tonal body and band-passed noise.
Signal Snare(double velocity, std::uint64_t seed);

// Hi-hat: high-passed noise; an open hat rings longer.
Signal HiHat(double velocity, bool open, std::uint64_t seed);

// Shaker: a soft band of noise with a rounded attack.
Signal Shaker(double velocity, std::uint64_t seed);

}  // namespace soundgen::drums
