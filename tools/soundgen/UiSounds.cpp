// The effects of board actions: speed-up, lucky wheel, and a car going on and off the track.
#include <algorithm>
#include <cmath>

#include "EffectSounds.h"
#include "Envelope.h"
#include "Filter.h"
#include "Oscillator.h"
#include "Random.h"

namespace soundgen::effects {
namespace {

// A blip: a short tone gliding from hz by the factor glide, with a rounded start and a quick fall.
// dark blips are low-passed and rounder.
Signal Blip(double hz, double glide, double length, bool dark)
{
    Signal sound(SecondsToSamples(length));
    Oscillator body(dark ? Oscillator::Shape::Triangle : Oscillator::Shape::Sine);
    Oscillator overtone(Oscillator::Shape::Sine);
    Filter tone(Filter::Mode::LowPass, 0.7);
    const Envelope shape(0.003, length * 0.45, 0.0, length * 0.3);
    for (std::size_t i = 0; i < sound.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double frequency = hz * std::pow(glide, t / length);
        double value = body.Next(frequency) + (dark ? 0.0 : 0.25 * overtone.Next(frequency * 2.0));
        if (dark) {
            value = tone.Process(static_cast<float>(value), 2.2 * frequency);
        }
        sound[i] = static_cast<float>(value * shape.Value(t, length * 0.7));
    }
    return sound;
}

// A tiny click of band-passed noise that gives a switch its edge.
Signal Click(double hz, std::uint64_t seed)
{
    Signal sound(SecondsToSamples(0.012));
    Random random(seed);
    Filter band(Filter::Mode::BandPass, 2.5);
    for (std::size_t i = 0; i < sound.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double shape = std::min(1.0, t / 0.0005) * std::exp(-t / 0.002);
        sound[i] = static_cast<float>(band.Process(random.Noise(), hz) * shape);
    }
    TaperEnd(sound, 0.003);
    return sound;
}

// Two blips in a row, the second a fifth (up or down) from the first.
Signal SwitchSound(double firstHz, double interval, double glide, bool dark, double clickHz)
{
    Signal sound = Click(clickHz, dark ? 71 : 72);
    for (float& sample : sound) {
        sample *= 0.5f;
    }
    MixInto(sound, Blip(firstHz, glide, 0.07, dark), 0, 0.8f);
    MixInto(sound, Blip(firstHz * interval, glide, 0.11, dark), SecondsToSamples(0.065), 1.0f);
    return sound;
}

}  // namespace

Signal Activate()
{
    return SwitchSound(880.0, 1.5, 1.06, false, 4200.0);
}

Signal Inactivate()
{
    return SwitchSound(659.26, 1.0 / 1.5, 0.94, true, 2000.0);
}

Signal Speedup()
{
    const double length = 1.15;
    Signal sound(SecondsToSamples(length));
    Oscillator engine(Oscillator::Shape::Saw);
    Oscillator sub(Oscillator::Shape::Sine);
    Filter engineTone(Filter::Mode::LowPass, 1.4);
    Filter whoosh(Filter::Mode::BandPass, 1.6);
    Random random(4004);
    const Envelope swell(0.06, 1.0, 1.0, 0.3);
    for (std::size_t i = 0; i < sound.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double u = t / length;
        // The rev rises fast and eases off near the top.
        const double rev = 1.0 - std::exp(-3.0 * u);
        const double hz = 70.0 + 230.0 * rev / (1.0 - std::exp(-3.0));
        // Cylinder firings: a flutter at a quarter of the engine pitch.
        const double flutter = 0.8 + 0.2 * std::sin(2.0 * kPi * hz * 0.25 * t);
        const double engineValue =
            engineTone.Process(engine.Next(hz), 300.0 + 2800.0 * u) * flutter + 0.5 * sub.Next(hz * 0.5);
        const double air = whoosh.Process(random.Noise(), 300.0 * std::pow(15.0, u)) * (0.3 + 0.9 * u);
        sound[i] = static_cast<float>((0.6 * engineValue + 0.7 * air) * swell.Value(t, length - 0.3));
    }
    return sound;
}

Signal Lucky()
{
    // Ratchet ticks whose gap shrinks from 105 ms to 45 ms as the wheel gets going, over the soft
    // whirr of the spinning strip.
    const double length = 1.45;
    Signal sound(SecondsToSamples(length));
    Random random(5005);
    Filter whirrBand(Filter::Mode::BandPass, 2.5);
    for (std::size_t i = 0; i < sound.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double swell = std::min(1.0, t / 0.3) * std::min(1.0, (length - t) / 0.4);
        sound[i] = static_cast<float>(0.3 * swell * whirrBand.Process(random.Noise(), 500.0 + 400.0 * t / length));
    }
    double at = 0.0;
    for (int k = 0; at < length - 0.1; ++k) {
        // Two pegs in turn, a little apart in pitch, like a real pointer flicking past them.
        const double hz = k % 2 == 0 ? 1900.0 : 1750.0;
        Signal tick(SecondsToSamples(0.035));
        Oscillator low(Oscillator::Shape::Sine);
        Oscillator high(Oscillator::Shape::Sine);
        Filter snap(Filter::Mode::HighPass, 0.7);
        for (std::size_t i = 0; i < tick.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            const double onset = std::min(1.0, t / 0.0006);
            // The plastic pointer: a knock with a brighter overtone and a grain of noise at the snap.
            const double knock = low.Next(hz) * std::exp(-t / 0.007) + 0.3 * high.Next(hz * 1.93) * std::exp(-t / 0.004);
            const double grain = t < 0.002 ? snap.Process(random.Noise(), 3000.0) * (1.0 - t / 0.002) : 0.0;
            tick[i] = static_cast<float>(onset * (0.6 * knock + 0.3 * grain));
        }
        TaperEnd(tick, 0.01);
        const double fade = std::min(1.0, (length - at) / 0.35);
        MixInto(sound, tick, SecondsToSamples(at), static_cast<float>(fade * (0.85 + 0.15 * random.Uniform())));
        at += 0.045 + 0.06 * std::exp(-at / 0.3);
    }
    return sound;
}

}  // namespace soundgen::effects
