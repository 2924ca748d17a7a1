/*
 * Computes a waveform from a phase in cycles, then advances the phase, so the first sample lies at
 * the starting phase.
 */
#include "Oscillator.h"

#include <cmath>

#include "Signal.h"

namespace soundgen {
namespace {

// The residual that smooths a unit step at phase 0; t is the phase, dt the phase step.
double PolyBlep(double t, double dt)
{
    // Just after the step the residual climbs from -1 to 0, and just before it from 0 to 1: with
    // dt 0.1 it is -0.25 at phase 0.05 and 0.25 at 0.95.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

Oscillator::Oscillator(Shape shape, double phase) : mShape(shape), mPhase(phase - std::floor(phase)) {}

float Oscillator::Next(double frequency)
{
    const double dt = frequency / kSampleRate;
    const double t = mPhase;
    double value = 0.0;
    switch (mShape) {
    case Shape::Sine:
        value = std::sin(2.0 * kPi * t);
        break;
    case Shape::Triangle:
        value = t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
        break;
    case Shape::Saw:
        // The saw drops at the wrap, so the residual is subtracted.
        value = 2.0 * t - 1.0 - PolyBlep(t, dt);
        break;
    case Shape::Square: {
        // The square rises at phase 0 and falls at 0.5; the shifted phase puts the second
        // correction on the fall.
        double shifted = t + 0.5;
        shifted -= std::floor(shifted);
        value = (t < 0.5 ? 1.0 : -1.0) + PolyBlep(t, dt) - PolyBlep(shifted, dt);
        break;
    }
    }
    mPhase += dt;
    mPhase -= std::floor(mPhase);
    return static_cast<float>(value);
}

}  // namespace soundgen
