/*
 * Shared arithmetic for raw sample buffers: pitch to frequency, pan to channel gains, mixing one
 * buffer into another, and fading out a tail.
 */
#include "Signal.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

double MidiToHz(double note)
{
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

PanGains Pan(double pan)
{
    // The angle runs from 0 to a quarter turn, so the squared gains sum to 1; centre gives about
    // 0.707 each.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
    return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

void MixInto(Signal& target, const Signal& source, std::size_t offset, float gain)
{
    if (target.size() < offset + source.size()) {
        target.resize(offset + source.size(), 0.0f);
    }
    for (std::size_t i = 0; i < source.size(); ++i) {
        target[offset + i] += source[i] * gain;
    }
}

void TaperEnd(Signal& signal, double seconds)
{
    // A signal shorter than the taper is faded over its whole length.
    const std::size_t count = std::min(SecondsToSamples(seconds), signal.size());
    for (std::size_t i = 0; i < count; ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(count);
        signal[signal.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * u));
    }
}

}  // namespace soundgen
