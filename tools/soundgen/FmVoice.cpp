/*
 * Renders an FM note sample by sample into a buffer that covers the gate and the release. Render
 * is RenderBent with a factor that stays at 1, so both share one loop. Phases are local, so each
 * note starts from zero.
 */
#include "FmVoice.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

FmVoice::FmVoice(const FmPatch& patch) : mPatch(patch) {}

Signal FmVoice::Render(double hz, double gate, double velocity) const
{
    return RenderBent(hz, gate, velocity, 1.0, 1.0);
}

Signal FmVoice::RenderBent(double hz, double gate, double velocity, double bendTo, double bendTime) const
{
    const std::size_t length = SecondsToSamples(mPatch.amplitude.Length(gate));
    Signal out(length);
    double carrierPhase = 0.0;
    double modulatorPhase = 0.0;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Vibrato fades in so short notes stay steady.
        const double vibrato =
            1.0 + mPatch.vibratoDepth * std::min(1.0, t / 0.25) * std::sin(2.0 * kPi * mPatch.vibratoRate * t);
        // The factor moves in a straight line, then holds: with bendTo 2 and bendTime 0.1 it is
        // 1.5 at 0.05 s.
        const double bend = 1.0 + (bendTo - 1.0) * std::min(1.0, t / bendTime);
        const double frequency = hz * vibrato * bend;
        const double index =
            mPatch.indexEnd + (mPatch.indexStart - mPatch.indexEnd) * std::exp(-t / mPatch.indexDecay);
        const double value = std::sin(2.0 * kPi * carrierPhase + index * std::sin(2.0 * kPi * modulatorPhase));
        out[i] = static_cast<float>(value * mPatch.amplitude.Value(t, gate) * velocity);
        // Adding up steps keeps the wave continuous while vibrato and bend change the frequency.
        carrierPhase += frequency * mPatch.carrierRatio / kSampleRate;
        modulatorPhase += frequency * mPatch.modulatorRatio / kSampleRate;
        // Dropping whole cycles leaves the sines unchanged and the phases precise.
        carrierPhase -= std::floor(carrierPhase);
        modulatorPhase -= std::floor(modulatorPhase);
    }
    return out;
}

}  // namespace soundgen
