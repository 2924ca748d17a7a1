#pragma once

namespace soundgen {

// A phase-accumulating oscillator; saw and square are band-limited with PolyBLEP so that high
// notes do not alias into whistles.
class Oscillator {
public:
    enum class Shape { Sine, Triangle, Saw, Square };

    // phase in cycles, 0..1.
    explicit Oscillator(Shape shape, double phase = 0.0);

    // The next sample at the given frequency in hertz; the frequency may change every sample.
    float Next(double frequency);

private:
    Shape mShape;
    double mPhase;
};

}  // namespace soundgen
