#pragma once

namespace Vornhal {

// Turns frame times into a whole number of fixed physics steps of 0.02 s (the
// usual default). Call Advance each frame; it returns how many steps are due.
class FixedStep {
public:
    static constexpr float kStep = 0.02f;

    int Advance(float dt)
    {
        mAccumulated += dt;
        int steps = 0;
        // A long frame (a stall) runs at most a few steps instead of a spiral of catching up.
        while (mAccumulated >= kStep && steps < kMaxStepsPerFrame) {
            mAccumulated -= kStep;
            ++steps;
        }
        if (steps == kMaxStepsPerFrame)
            mAccumulated = 0.f;
        return steps;
    }

private:
    static constexpr int kMaxStepsPerFrame = 8;
    float mAccumulated = 0.f;
};

} // namespace Vornhal
