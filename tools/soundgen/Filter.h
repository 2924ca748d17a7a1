#pragma once

namespace soundgen {

// State-variable filter (topology-preserving transform): stays stable while its cutoff sweeps
// every sample, which the whooshes and plucks rely on.
class Filter {
public:
    enum class Mode { LowPass, BandPass, HighPass };

    // resonance is Q; 0.707 is flat. The band-pass passes its centre at unity gain.
    explicit Filter(Mode mode, double resonance = 0.707);

    // Filters one sample with the given cutoff in hertz.
    float Process(float input, double cutoff);

private:
    Mode mMode;
    double mDamping;
    double mState1 = 0.0;
    double mState2 = 0.0;
};

}  // namespace soundgen
