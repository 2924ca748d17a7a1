/*
 * Solves one step of the filter per sample; the two states carry over between calls, so samples
 * must arrive in order.
 */
#include "Filter.h"

#include <algorithm>
#include <cmath>

#include "Signal.h"

namespace soundgen {

Filter::Filter(Mode mode, double resonance) : mMode(mode), mDamping(1.0 / std::max(resonance, 0.1)) {}

float Filter::Process(float input, double cutoff)
{
    // Staying at or below 0.45 of the sample rate keeps the angle under pi/2, where the tangent
    // blows up.
    const double limited = std::clamp(cutoff, 10.0, 0.45 * kSampleRate);
    const double g = std::tan(kPi * limited / kSampleRate);
    const double a1 = 1.0 / (1.0 + g * (g + mDamping));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = input - mState2;
    const double v1 = a1 * mState1 + a2 * v3;
    const double v2 = mState2 + a2 * mState1 + a3 * v3;
    // Both parts are computed from the old states, so these change last.
    mState1 = 2.0 * v1 - mState1;
    mState2 = 2.0 * v2 - mState2;
    switch (mMode) {
    case Mode::LowPass:
        return static_cast<float>(v2);
    case Mode::BandPass:
        // Scaled to unity gain at the centre, so the resonance only sets the width.
        return static_cast<float>(mDamping * v1);
    case Mode::HighPass:
        return static_cast<float>(input - mDamping * v1 - v2);
    }
    return 0.0f;
}

}  // namespace soundgen
