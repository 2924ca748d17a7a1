/*
 * Synthesises single drum hits sample by sample as mono signals. Snare, hi-hat and shaker share
 * one routine that filters seeded noise and shapes it with an envelope; they differ in filter,
 * cutoff and times. The snare mixes a sine into that noise, while the kick is a sine alone. Each
 * hit creates its own sound sources and has its end tapered.
 */
#include "Drums.h"

#include <cmath>

#include "Envelope.h"
#include "Filter.h"
#include "Oscillator.h"
#include "Random.h"

namespace soundgen::drums {
namespace {

// Noise through a filter, shaped by an attack ramp and an exponential fall (seconds), scaled by gain.
Signal FilteredNoise(Filter filter, double cutoff, double attack, double decay, double length, double gain,
                     std::uint64_t seed)
{
    Random random(seed);
    const Envelope shape(attack, decay, 0.0, 0.01);
    Signal out(SecondsToSamples(length));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        out[i] = static_cast<float>(filter.Process(random.Noise(), cutoff) * shape.Value(t, length) * gain);
    }
    // The fall has not reached zero by now: an open hi-hat still stands at about exp(-0.4 / 0.13),
    // or 0.05.
    TaperEnd(out, 0.01);
    return out;
}

}  // namespace

Signal Kick(double velocity)
{
    const double length = 0.38;
    Signal out(SecondsToSamples(length));
    Oscillator body(Oscillator::Shape::Sine);
    const Envelope shape(0.0008, 0.16, 0.0, 0.01);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Starts at 145 Hz, is down to about 85 Hz after 0.03 s and settles towards 50 Hz.
        const double frequency = 50.0 + 95.0 * std::exp(-t / 0.03);
        out[i] = static_cast<float>(body.Next(frequency) * shape.Value(t, length) * velocity);
    }
    TaperEnd(out, 0.03);
    return out;
}

Signal Snare(double velocity, std::uint64_t seed)
{
    const double length = 0.28;
    // The gain stays at 1.0 because velocity scales the finished mix below; passing it here too
    // would apply it twice.
    Signal out = FilteredNoise(Filter(Filter::Mode::BandPass, 0.9), 2600.0, 0.001, 0.09, length, 1.0, seed);
    Oscillator body(Oscillator::Shape::Sine);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double attack = std::min(1.0, t / 0.001);
        // The tone fades twice as fast as the noise, 0.045 s against 0.09 s, so the noise forms
        // the tail.
        out[i] = static_cast<float>((out[i] * 1.6 + 0.55 * attack * body.Next(190.0) * std::exp(-t / 0.045)) * velocity);
    }
    TaperEnd(out, 0.02);
    return out;
}

Signal HiHat(double velocity, bool open, std::uint64_t seed)
{
    const double decay = open ? 0.13 : 0.022;
    return FilteredNoise(Filter(Filter::Mode::HighPass, 0.9), 7500.0, 0.0008, decay, open ? 0.4 : 0.1, velocity, seed);
}

Signal Shaker(double velocity, std::uint64_t seed)
{
    return FilteredNoise(Filter(Filter::Mode::BandPass, 1.2), 6000.0, 0.012, 0.03, 0.12, velocity * 1.5, seed);
}

}  // namespace soundgen::drums
