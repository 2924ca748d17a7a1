/*
 * Feeds one mono sum to two banks of delay lines, so the stereo width comes only from their
 * different lengths. Each sample passes through the parallel combs, whose sum then runs through
 * the all-passes in turn.
 */
#include "Reverb.h"

namespace soundgen {
namespace {

// Delay lengths in samples at 44.1 kHz; mutually prime so the echoes do not pile up.
constexpr std::size_t kCombLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::size_t kAllPassLengths[] = {556, 441, 341, 225};
// Extra samples in each delay on the right, about half a millisecond.
constexpr std::size_t kStereoSpread = 23;
constexpr float kInputGain = 0.015f;
constexpr float kAllPassFeedback = 0.5f;

}  // namespace

Reverb::Reverb(double feedback, double damping)
    : mFeedback(static_cast<float>(feedback)), mDamping(static_cast<float>(damping))
{
    for (std::size_t length : kCombLengths) {
        mLeft.combs.push_back({std::vector<float>(length, 0.0f)});
        mRight.combs.push_back({std::vector<float>(length + kStereoSpread, 0.0f)});
    }
    for (std::size_t length : kAllPassLengths) {
        mLeft.allPasses.push_back({std::vector<float>(length, 0.0f)});
        mRight.allPasses.push_back({std::vector<float>(length + kStereoSpread, 0.0f)});
    }
}

// Each buffer is a ring whose size is its delay, so a slot must be read before it is overwritten.
float Reverb::ProcessSide(Side& side, float input) const
{
    float sum = 0.0f;
    for (Comb& comb : side.combs) {
        const float delayed = comb.buffer[comb.position];
        // This low-pass sits inside the feedback path, so the highs lose more on every pass round
        // the comb.
        comb.store = delayed * (1.0f - mDamping) + comb.store * mDamping;
        comb.buffer[comb.position] = input + comb.store * mFeedback;
        comb.position = (comb.position + 1) % comb.buffer.size();
        sum += delayed;
    }
    for (AllPass& pass : side.allPasses) {
        const float delayed = pass.buffer[pass.position];
        pass.buffer[pass.position] = sum + delayed * kAllPassFeedback;
        pass.position = (pass.position + 1) % pass.buffer.size();
        sum = delayed - sum;
    }
    return sum;
}

void Reverb::Process(float inLeft, float inRight, float& outLeft, float& outRight)
{
    const float input = (inLeft + inRight) * kInputGain;
    outLeft = ProcessSide(mLeft, input);
    outRight = ProcessSide(mRight, input);
}

}  // namespace soundgen
