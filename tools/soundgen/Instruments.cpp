/*
 * Builds each instrument in one of two ways. Some fill in an FmPatch and let FmVoice render it,
 * layering a second patch where one is not enough; the others pass ShapedNote a lambda that
 * computes the raw tone. Oscillators, filters and phases are created anew for each note, so notes
 * share no state and the same arguments give the same samples.
 */
#include "Instruments.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Envelope.h"
#include "Filter.h"
#include "FmVoice.h"
#include "Oscillator.h"
#include "Random.h"

namespace soundgen::instruments {
namespace {

// One note shaped by an envelope. tone(t, level) gives the raw sample at t seconds, where level
// is the envelope there; it is called once a sample, in order, so it may keep oscillator state.
Signal ShapedNote(const Envelope& amplitude, double gate, double velocity,
                  const std::function<double(double t, double level)>& tone)
{
    // The buffer ends where the release reaches zero, so tone runs through the release as well as
    // the gate.
    Signal out(SecondsToSamples(amplitude.Length(gate)));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double level = amplitude.Value(t, gate);
        // tone gets the level before velocity is applied, so velocity changes the loudness but not
        // a timbre that follows the level.
        out[i] = static_cast<float>(tone(t, level) * level * velocity);
    }
    return out;
}

}  // namespace

// The cutoff falls towards 2.5 times the pitch, so the saw keeps a similar colour on low and high
// notes. At 100 Hz it starts at 1650 Hz and is near 765 Hz after 0.07 s. The captured oscillators
// live until ShapedNote returns, which is as long as the lambda is used.
Signal Bass(double hz, double gate, double velocity)
{
    Oscillator body(Oscillator::Shape::Sine);
    Oscillator edge(Oscillator::Shape::Saw);
    Filter tone(Filter::Mode::LowPass, 1.1);
    return ShapedNote(Envelope(0.004, 0.35, 0.55, 0.06), gate, velocity, [&](double t, double) {
        const double cutoff = 2.5 * hz + 1400.0 * std::exp(-t / 0.07);
        return 0.75 * body.Next(hz) + 0.45 * tone.Process(edge.Next(hz), cutoff);
    });
}

Signal ElectricPiano(double hz, double gate, double velocity)
{
    const FmPatch body{.modulatorRatio = 1.0,
                       .indexStart = 1.6,
                       .indexEnd = 0.2,
                       .indexDecay = 0.25,
                       .amplitude = Envelope(0.003, 0.7, 0.2, 0.18)};
    // The tine: a metallic ping at the attack only.
    const FmPatch tine{.modulatorRatio = 14.0,
                       .indexStart = 0.9,
                       .indexEnd = 0.0,
                       .indexDecay = 0.015,
                       .amplitude = Envelope(0.002, 0.06, 0.0, 0.05)};
    Signal out = FmVoice(body).Render(hz, gate, velocity);
    // The tine's release is shorter than the body's, 0.05 s against 0.18 s, so it ends within the
    // body.
    MixInto(out, FmVoice(tine).Render(hz, gate, velocity), 0, 0.2f);
    return out;
}

Signal Lead(double hz, double gate, double velocity)
{
    FmPatch patch{.modulatorRatio = 1.0,
                  .indexStart = 1.4,
                  .indexEnd = 0.7,
                  .indexDecay = 0.15,
                  .amplitude = Envelope(0.012, 0.35, 0.75, 0.12),
                  .vibratoDepth = 0.004,
                  .vibratoRate = 5.5};
    Signal out = FmVoice(patch).Render(hz, gate, velocity);
    // A soft octave adds air without turning the tone shrill.
    patch.modulatorRatio = 0.5;
    // The envelope and vibrato settings stay as they were, so both layers have the same length and
    // waver together. At twice the pitch, the ratio of 0.5 puts the modulator back at hz, which
    // keeps all sidebands on multiples of the played note.
    patch.indexStart = 0.3;
    patch.indexEnd = 0.1;
    MixInto(out, FmVoice(patch).Render(hz * 2.0, gate, velocity), 0, 0.12f);
    return out;
}

// The envelope's sustain of 1 leaves only the attack and release to it; the decay comes from the
// exponentials, one per partial, so the upper ones fade first.
Signal Marimba(double hz, double gate, double velocity)
{
    Oscillator fundamental(Oscillator::Shape::Sine);
    Oscillator fourth(Oscillator::Shape::Sine);
    Oscillator tenth(Oscillator::Shape::Sine);
    return ShapedNote(Envelope(0.0015, 1.0, 1.0, 0.08), gate, velocity, [&](double t, double) {
        return fundamental.Next(hz) * std::exp(-t / 0.32) + 0.35 * fourth.Next(hz * 4.0) * std::exp(-t / 0.05) +
               0.08 * tenth.Next(hz * 9.9) * std::exp(-t / 0.015);
    });
}

// The index is 2.2 up to 1500 Hz and then falls in inverse proportion to the pitch: at 3000 Hz it
// starts at 1.1. A sustain of zero lets the bell die away even while the note is held.
Signal Bell(double hz, double gate, double velocity)
{
    // High notes get less modulation: their upper sidebands would pass half the sample rate and
    // fold back as harsh, unrelated tones.
    const FmPatch patch{.modulatorRatio = 3.5,
                        .indexStart = 2.2 * std::min(1.0, 1500.0 / hz),
                        .indexEnd = 0.25,
                        .indexDecay = 0.18,
                        .amplitude = Envelope(0.002, 0.9, 0.0, 0.25)};
    return FmVoice(patch).Render(hz, gate, velocity);
}

Signal Pad(double hz, double gate, double velocity, std::uint64_t seed)
{
    Random random(seed);
    constexpr double kDetune[] = {-0.0045, 0.0, 0.005};
    // A braced list is evaluated from left to right, so the three phases and then lfoPhase take
    // the first four draws in a fixed order. Reordering the draws changes the sound of every seed.
    Oscillator saws[] = {Oscillator(Oscillator::Shape::Saw, random.Uniform()),
                         Oscillator(Oscillator::Shape::Saw, random.Uniform()),
                         Oscillator(Oscillator::Shape::Saw, random.Uniform())};
    Filter tone(Filter::Mode::LowPass, 0.8);
    const double lfoPhase = random.Uniform();
    return ShapedNote(Envelope(0.25, 1.2, 0.75, 0.5), gate, velocity, [&](double t, double) {
        double value = 0.0;
        for (int k = 0; k < 3; ++k) {
            // The small detunings make the saws drift against each other: at 440 Hz they run at
            // about 438, 440 and 442.2 Hz.
            value += saws[k].Next(hz * (1.0 + kDetune[k]));
        }
        // The cutoff swings between 800 and 1800 Hz, once in about 3.3 s.
        const double cutoff = 1300.0 + 500.0 * std::sin(2.0 * kPi * (0.3 * t + lfoPhase));
        return tone.Process(static_cast<float>(value / 3.0), cutoff);
    });
}

// Runs its own pair of phases because the index of an FmPatch depends on time alone, while here it
// needs the envelope level. The index rises from 0.6 at silence to 2.8 at the peak and settles at
// 2.36 on the sustain of 0.8.
Signal Brass(double hz, double gate, double velocity)
{
    double carrier = 0.0;
    double modulator = 0.0;
    return ShapedNote(Envelope(0.03, 0.25, 0.8, 0.15), gate, velocity, [&](double t, double level) {
        // Brass brightens as it gets louder: the index rides on the envelope.
        const double index = 0.6 + 2.2 * level;
        const double vibrato = 1.0 + 0.003 * std::min(1.0, t / 0.3) * std::sin(2.0 * kPi * 5.0 * t);
        const double value = std::sin(2.0 * kPi * carrier + index * std::sin(2.0 * kPi * modulator));
        // Both phases take the same step, so the modulator stays at the carrier's pitch through
        // the vibrato.
        carrier += hz * vibrato / kSampleRate;
        modulator += hz * vibrato / kSampleRate;
        carrier -= std::floor(carrier);
        modulator -= std::floor(modulator);
        return value;
    });
}

}  // namespace soundgen::instruments
