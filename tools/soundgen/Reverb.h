#pragma once

#include <cstddef>
#include <vector>

#include "StereoEffect.h"

namespace soundgen {

// A small room after Schroeder and Moorer (the "Freeverb" layout): eight damped combs in parallel
// and four all-passes in series per side, the right side detuned for width. Output is wet only.
class Reverb : public StereoEffect {
public:
    // feedback 0..1 sets the length of the tail, damping 0..1 how fast the highs die in it.
    Reverb(double feedback, double damping);

    void Process(float inLeft, float inRight, float& outLeft, float& outRight) override;

private:
    struct Comb {
        std::vector<float> buffer;
        std::size_t position = 0;
        float store = 0.0f;
    };
    struct AllPass {
        std::vector<float> buffer;
        std::size_t position = 0;
    };
    struct Side {
        std::vector<Comb> combs;
        std::vector<AllPass> allPasses;
    };

    float ProcessSide(Side& side, float input) const;

    float mFeedback;
    float mDamping;
    Side mLeft;
    Side mRight;
};

}  // namespace soundgen
