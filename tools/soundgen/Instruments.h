#pragma once

#include <cstdint>

#include "Signal.h"

// The pitched instruments of the music and the effects. Each renders one mono note of hz hertz,
// held for gate seconds, at velocity 0..1; the signal ends at zero after its release.
namespace soundgen::instruments {

// Round plucked bass: a sine body and a filtered saw whose brightness dies away fast.
Signal Bass(double hz, double gate, double velocity);

// Electric piano: FM 1:1 with a short metallic tine at the attack.
Signal ElectricPiano(double hz, double gate, double velocity);

// Soft, slightly reedy lead with delayed vibrato.
Signal Lead(double hz, double gate, double velocity);

// Wooden mallet: a sine with the quickly dying fourth and tenth partials of a marimba bar.
Signal Marimba(double hz, double gate, double velocity);

// Glassy bell: FM with an inharmonic modulator ratio.
Signal Bell(double hz, double gate, double velocity);

// Warm pad of detuned saws behind a gently moving low-pass; seed picks the detune phases.
Signal Pad(double hz, double gate, double velocity, std::uint64_t seed);

// Brass-like tone for fanfares: FM whose brightness follows the loudness.
Signal Brass(double hz, double gate, double velocity);

}  // namespace soundgen::instruments
