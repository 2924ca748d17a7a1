#pragma once

#include "Envelope.h"
#include "Signal.h"

namespace soundgen {

// The settings of a two-operator FM sound: a sine carrier whose phase a sine modulator bends.
// The modulation index falls from indexStart to indexEnd with time constant indexDecay (seconds),
// which gives the bright attack and mellow tail of pianos, bells and plucks.
struct FmPatch {
    double carrierRatio = 1.0;
    double modulatorRatio = 1.0;
    double indexStart = 1.0;
    double indexEnd = 0.0;
    double indexDecay = 0.2;
    Envelope amplitude{0.005, 0.5, 0.0, 0.1};
    double vibratoDepth = 0.0;  // fraction of the frequency
    double vibratoRate = 5.5;   // hertz
};

// Renders notes of one FM patch.
class FmVoice {
public:
    explicit FmVoice(const FmPatch& patch);

    // One note of hz hertz held for gate seconds at velocity 0..1, release included.
    Signal Render(double hz, double gate, double velocity) const;

    // As Render, with the pitch bent by a factor that moves from 1 to bendTo over bendTime seconds.
    Signal RenderBent(double hz, double gate, double velocity, double bendTo, double bendTime) const;

private:
    FmPatch mPatch;
};

}  // namespace soundgen
