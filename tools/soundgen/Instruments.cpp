#include "Instruments.h"

#include <cmath>

#include "Envelope.h"
#include "Filter.h"
#include "FmVoice.h"
#include "Oscillator.h"
#include "Random.h"

namespace soundgen::instruments {

Signal Bass(double hz, double gate, double velocity)
{
    const Envelope amplitude(0.004, 0.35, 0.55, 0.06);
    const std::size_t length = SecondsToSamples(amplitude.Length(gate));
    Signal out(length);
    Oscillator body(Oscillator::Shape::Sine);
    Oscillator edge(Oscillator::Shape::Saw);
    Filter tone(Filter::Mode::LowPass, 1.1);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double cutoff = 2.5 * hz + 1400.0 * std::exp(-t / 0.07);
        const double value = 0.75 * body.Next(hz) + 0.45 * tone.Process(edge.Next(hz), cutoff);
        out[i] = static_cast<float>(value * amplitude.Value(t, gate) * velocity);
    }
    return out;
}

Signal ElectricPiano(double hz, double gate, double velocity)
{
    FmPatch body;
    body.modulatorRatio = 1.0;
    body.indexStart = 1.6;
    body.indexEnd = 0.2;
    body.indexDecay = 0.25;
    body.amplitude = Envelope(0.003, 0.7, 0.2, 0.18);
    FmPatch tine;
    tine.modulatorRatio = 14.0;
    tine.indexStart = 0.9;
    tine.indexEnd = 0.0;
    tine.indexDecay = 0.015;
    tine.amplitude = Envelope(0.002, 0.06, 0.0, 0.05);
    Signal out = FmVoice(body).Render(hz, gate, velocity);
    MixInto(out, FmVoice(tine).Render(hz, gate, velocity), 0, 0.2f);
    return out;
}

Signal Lead(double hz, double gate, double velocity)
{
    FmPatch patch;
    patch.modulatorRatio = 1.0;
    patch.indexStart = 1.4;
    patch.indexEnd = 0.7;
    patch.indexDecay = 0.15;
    patch.amplitude = Envelope(0.012, 0.35, 0.75, 0.12);
    patch.vibratoDepth = 0.004;
    patch.vibratoRate = 5.5;
    Signal out = FmVoice(patch).Render(hz, gate, velocity);
    // A soft octave adds air without turning the tone shrill.
    patch.modulatorRatio = 0.5;
    patch.indexStart = 0.3;
    patch.indexEnd = 0.1;
    MixInto(out, FmVoice(patch).Render(hz * 2.0, gate, velocity), 0, 0.12f);
    return out;
}

Signal Marimba(double hz, double gate, double velocity)
{
    const Envelope amplitude(0.0015, 1.0, 1.0, 0.08);
    const std::size_t length = SecondsToSamples(amplitude.Length(gate));
    Signal out(length);
    Oscillator fundamental(Oscillator::Shape::Sine);
    Oscillator fourth(Oscillator::Shape::Sine);
    Oscillator tenth(Oscillator::Shape::Sine);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double value = fundamental.Next(hz) * std::exp(-t / 0.32) +
                             0.35 * fourth.Next(hz * 4.0) * std::exp(-t / 0.05) +
                             0.08 * tenth.Next(hz * 9.9) * std::exp(-t / 0.015);
        out[i] = static_cast<float>(value * amplitude.Value(t, gate) * velocity);
    }
    return out;
}

Signal Bell(double hz, double gate, double velocity)
{
    FmPatch patch;
    patch.modulatorRatio = 3.5;
    patch.indexStart = 2.2;
    patch.indexEnd = 0.25;
    patch.indexDecay = 0.18;
    patch.amplitude = Envelope(0.002, 0.9, 0.0, 0.25);
    return FmVoice(patch).Render(hz, gate, velocity);
}

Signal Pad(double hz, double gate, double velocity, std::uint64_t seed)
{
    const Envelope amplitude(0.25, 1.2, 0.75, 0.5);
    const std::size_t length = SecondsToSamples(amplitude.Length(gate));
    Random random(seed);
    constexpr double kDetune[] = {-0.0045, 0.0, 0.005};
    Oscillator saws[] = {Oscillator(Oscillator::Shape::Saw, random.Uniform()),
                         Oscillator(Oscillator::Shape::Saw, random.Uniform()),
                         Oscillator(Oscillator::Shape::Saw, random.Uniform())};
    Filter tone(Filter::Mode::LowPass, 0.8);
    const double lfoPhase = random.Uniform();
    Signal out(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double value = 0.0;
        for (int k = 0; k < 3; ++k) {
            value += saws[k].Next(hz * (1.0 + kDetune[k]));
        }
        const double cutoff = 1300.0 + 500.0 * std::sin(2.0 * kPi * (0.3 * t + lfoPhase));
        out[i] = static_cast<float>(tone.Process(static_cast<float>(value / 3.0), cutoff) * amplitude.Value(t, gate) * velocity);
    }
    return out;
}

Signal Brass(double hz, double gate, double velocity)
{
    const Envelope amplitude(0.03, 0.25, 0.8, 0.15);
    const std::size_t length = SecondsToSamples(amplitude.Length(gate));
    Signal out(length);
    double carrier = 0.0;
    double modulator = 0.0;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double level = amplitude.Value(t, gate);
        // Brass brightens as it gets louder: the index rides on the envelope.
        const double index = 0.6 + 2.2 * level;
        const double vibrato = 1.0 + 0.003 * std::min(1.0, t / 0.3) * std::sin(2.0 * kPi * 5.0 * t);
        out[i] = static_cast<float>(std::sin(2.0 * kPi * carrier + index * std::sin(2.0 * kPi * modulator)) * level * velocity);
        carrier += hz * vibrato / kSampleRate;
        modulator += hz * vibrato / kSampleRate;
        carrier -= std::floor(carrier);
        modulator -= std::floor(modulator);
    }
    return out;
}

}  // namespace soundgen::instruments
