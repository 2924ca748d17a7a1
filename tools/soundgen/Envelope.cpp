#include "Envelope.h"

#include <algorithm>
#include <cmath>

#include "Signal.h"

namespace soundgen {
namespace {

// An exponential fall over u in 0..1 that is scaled to reach exactly zero at u = 1.
double ReleaseCurve(double u)
{
    constexpr double kSteepness = 5.0;
    const double floor = std::exp(-kSteepness);
    return std::max(0.0, (std::exp(-kSteepness * u) - floor) / (1.0 - floor));
}

}  // namespace

Envelope::Envelope(double attack, double decay, double sustain, double release)
    : mAttack(std::max(attack, 1e-4)), mDecay(std::max(decay, 1e-4)), mSustain(sustain), mRelease(std::max(release, 1e-3))
{
}

double Envelope::Held(double t) const
{
    if (t < mAttack) {
        // A raised-sine attack starts with zero slope: no click even when it is a few ms long.
        return 0.5 - 0.5 * std::cos(kPi * t / mAttack);
    }
    return mSustain + (1.0 - mSustain) * std::exp(-(t - mAttack) / mDecay);
}

double Envelope::Value(double t, double gate) const
{
    if (t < 0.0) {
        return 0.0;
    }
    if (t < gate) {
        return Held(t);
    }
    const double u = (t - gate) / mRelease;
    return u >= 1.0 ? 0.0 : Held(gate) * ReleaseCurve(u);
}

}  // namespace soundgen
