/*
 * Keeps both sides of a loop at one fixed length, with positions taken modulo that length. Sounds
 * are summed in by Add and Mix, and the result leaves through ThroughEffect or Rotated, which
 * return new data and leave this loop as it was.
 */
#include "LoopBuffer.h"

#include <stdexcept>

namespace soundgen {

LoopBuffer::LoopBuffer(std::size_t length) : mLength(length), mLeft(length, 0.0f), mRight(length, 0.0f)
{
    // Add and Rotated divide by the length, so zero must be refused here.
    if (length == 0) {
        throw std::invalid_argument("a loop needs at least one sample");
    }
}

void LoopBuffer::Add(const Signal& sound, std::size_t start, PanGains pan, float gain)
{
    // In a loop of 10, a sound of 4 samples starting at 8 lands on 8, 9, 0 and 1. One longer than
    // the loop overlaps itself.
    std::size_t position = start % mLength;
    for (float sample : sound) {
        mLeft[position] += sample * pan.left * gain;
        mRight[position] += sample * pan.right * gain;
        if (++position == mLength) {
            position = 0;
        }
    }
}

void LoopBuffer::Mix(const LoopBuffer& other, float gain)
{
    if (other.mLength != mLength) {
        throw std::invalid_argument("loops differ in length");
    }
    for (std::size_t i = 0; i < mLength; ++i) {
        mLeft[i] += other.mLeft[i] * gain;
        mRight[i] += other.mRight[i] * gain;
    }
}

LoopBuffer LoopBuffer::ThroughEffect(StereoEffect& effect) const
{
    LoopBuffer out(mLength);
    for (int turn = 0; turn < 2; ++turn) {
        for (std::size_t i = 0; i < mLength; ++i) {
            // The second turn overwrites the first, while the effect's state carries on between
            // them.
            effect.Process(mLeft[i], mRight[i], out.mLeft[i], out.mRight[i]);
        }
    }
    return out;
}

Channels LoopBuffer::Rotated(std::size_t start) const
{
    Channels out(2, Signal(mLength));
    for (std::size_t i = 0; i < mLength; ++i) {
        const std::size_t from = (start + i) % mLength;
        out[0][i] = mLeft[from];
        out[1][i] = mRight[from];
    }
    return out;
}

}  // namespace soundgen
