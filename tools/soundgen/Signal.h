#pragma once

#include <cstddef>
#include <vector>

namespace soundgen {

// Every sound is made at CD rate; SDL_mixer plays it without resampling.
inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

// One channel of float samples, nominally in [-1, 1].
using Signal = std::vector<float>;

// A sound as written to disk: one Signal per channel, all of equal length.
using Channels = std::vector<Signal>;

inline std::size_t SecondsToSamples(double seconds)
{
    return static_cast<std::size_t>(seconds * kSampleRate + 0.5);
}

// Frequency in hertz of a MIDI note number (69 = A4 = 440 Hz).
double MidiToHz(double note);

// Left and right gains of a constant-power pan; pan runs from -1 (left) to 1 (right).
struct PanGains {
    float left;
    float right;
};
PanGains Pan(double pan);

// Adds source into target from offset on, growing target when the source runs past its end.
void MixInto(Signal& target, const Signal& source, std::size_t offset, float gain = 1.0f);

// Multiplies the last `seconds` of the signal by a falling raised sine, ending at exact zero.
void TaperEnd(Signal& signal, double seconds);

}  // namespace soundgen
