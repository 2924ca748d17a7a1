// The effects that reward the player: merge, mission, coin and diamond.
#include <algorithm>
#include <cmath>

#include "EffectSounds.h"
#include "Envelope.h"
#include "Filter.h"
#include "FmVoice.h"
#include "Instruments.h"
#include "Oscillator.h"
#include "Random.h"
#include "Reverb.h"
#include "Score.h"

namespace soundgen::effects {
namespace {

// A struck chime with harmonic overtones (modulator an octave up), for bright, friendly notes.
Signal Chime(double hz, double ring)
{
    const FmPatch patch{.modulatorRatio = 2.0,
                        .indexStart = 1.6,
                        .indexEnd = 0.15,
                        .indexDecay = 0.07,
                        .amplitude = Envelope(0.002, ring, 0.0, 0.08)};
    return FmVoice(patch).Render(hz, ring * 1.5, 1.0);
}

// Places a note into a sound at a time in seconds.
void Put(Signal& sound, const Signal& note, double at, float gain)
{
    MixInto(sound, note, SecondsToSamples(at), gain);
}

}  // namespace

void AddRoom(Signal& sound, double wet, double tail)
{
    sound.resize(sound.size() + SecondsToSamples(tail), 0.0f);
    Reverb room(0.7, 0.4);
    for (float& sample : sound) {
        float left = 0.0f;
        float right = 0.0f;
        room.Process(sample, sample, left, right);
        sample = static_cast<float>(sample + wet * 0.5 * (left + right));
    }
    TaperEnd(sound, tail * 0.5);
}

Signal Merge()
{
    // The pop: a sine that leaps up an octave and a half in 30 ms and dies as fast.
    Signal sound(SecondsToSamples(0.09));
    Oscillator pop(Oscillator::Shape::Sine);
    const Envelope popShape(0.001, 0.025, 0.0, 0.01);
    for (std::size_t i = 0; i < sound.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double hz = 380.0 + 900.0 * (1.0 - std::exp(-t / 0.012));
        sound[i] = static_cast<float>(pop.Next(hz) * popShape.Value(t, 0.08));
    }
    // The chime climbs C6 E6 G6 C7; the top note rings on.
    const char* notes[] = {"C6", "E6", "G6", "C7"};
    for (int k = 0; k < 4; ++k) {
        const double ring = k == 3 ? 0.32 : 0.1;
        Put(sound, Chime(MidiToHz(Score::Pitch(notes[k])), ring), 0.035 + 0.045 * k, k == 3 ? 0.55f : 0.4f);
    }
    AddRoom(sound, 0.25, 0.15);
    return sound;
}

Signal Mission()
{
    // "Ta-ta-ta-taaa": three quick notes up to a held G5 over a C major chord.
    Signal sound;
    const char* pickups[] = {"G4", "C5", "E5"};
    for (int k = 0; k < 3; ++k) {
        Put(sound, instruments::Brass(MidiToHz(Score::Pitch(pickups[k])), 0.07, 0.8), 0.11 * k, 0.5f);
    }
    const double hold = 0.62;
    Put(sound, instruments::Brass(MidiToHz(Score::Pitch("G5")), hold, 1.0), 0.33, 0.5f);
    for (const char* tone : {"C4", "E4", "G4", "C5"}) {
        Put(sound, instruments::Brass(MidiToHz(Score::Pitch(tone)), hold, 0.7), 0.33, 0.22f);
    }
    // A bell on the last note makes it sparkle as a prize.
    Put(sound, Chime(MidiToHz(Score::Pitch("G6")), 0.4), 0.33, 0.18f);
    AddRoom(sound, 0.3, 0.3);
    return sound;
}

Signal Coin()
{
    // One square oscillator jumps from B5 to E6 without a phase break, then rings out.
    const double jump = 0.075;
    Signal sound(SecondsToSamples(0.55));
    Oscillator square(Oscillator::Shape::Square);
    Filter soften(Filter::Mode::LowPass, 0.7);
    const double low = MidiToHz(Score::Pitch("B5"));
    const double high = MidiToHz(Score::Pitch("E6"));
    for (std::size_t i = 0; i < sound.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double level = t < jump ? 1.0 : std::exp(-(t - jump) / 0.13);
        const double attack = std::min(1.0, t / 0.002);
        sound[i] = static_cast<float>(soften.Process(square.Next(t < jump ? low : high), 7000.0) * level * attack);
    }
    return sound;
}

Signal Diamond()
{
    // Glassy bells climbing B5 E6 B6 E7, then high sparkles scattered over the ringing.
    Signal sound;
    const char* notes[] = {"B5", "E6", "B6", "E7"};
    for (int k = 0; k < 4; ++k) {
        Signal bell = instruments::Bell(MidiToHz(Score::Pitch(notes[k])), 0.7 - 0.1 * k, 1.0);
        Put(sound, bell, 0.055 * k, k == 0 ? 0.5f : 0.38f);
    }
    Random random(404);
    for (int k = 0; k < 22; ++k) {
        const double at = 0.05 + 0.75 * random.Uniform();
        const double hz = 4000.0 + 5000.0 * random.Uniform();
        Signal sparkle(SecondsToSamples(0.06));
        Oscillator ping(Oscillator::Shape::Sine);
        for (std::size_t i = 0; i < sparkle.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            sparkle[i] = static_cast<float>(ping.Next(hz) * std::min(1.0, t / 0.001) * std::exp(-t / 0.012));
        }
        TaperEnd(sparkle, 0.01);
        // Sparkles thin out as the chime fades.
        Put(sound, sparkle, at, static_cast<float>(0.12 * (1.0 - at)));
    }
    // Bells this high carry sidebands up to the top of hearing; rounding them off keeps it glassy
    // rather than piercing.
    Filter soften(Filter::Mode::LowPass, 0.707);
    for (float& sample : sound) {
        sample = soften.Process(sample, 9000.0);
    }
    AddRoom(sound, 0.35, 0.35);
    return sound;
}

}  // namespace soundgen::effects
