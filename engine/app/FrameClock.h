#pragma once

#include <cstdint>

namespace engine {

// Game time: a count of frames and the seconds of game time since start. Advanced once at the
// start of every frame by the application; the frame time is constant within a frame.
class FrameClock {
public:
    float Delta() const { return static_cast<float>(mDelta); }  // seconds of the current frame
    double DeltaDouble() const { return mDelta; }
    float Time() const { return static_cast<float>(mTime); }    // game seconds since start
    double TimeDouble() const { return mTime; }
    std::uint64_t FrameCount() const { return mFrames; }        // frames begun so far

    // The rate the windowed loop aims at; 0 means as fast as possible. Headless runs ignore it.
    int TargetFrameRate() const { return mTargetFrameRate; }
    void SetTargetFrameRate(int fps) { mTargetFrameRate = fps < 0 ? 0 : fps; }

    // Starts the next frame, `seconds` after the previous one (negative counts as 0).
    void BeginFrame(double seconds)
    {
        mDelta = seconds > 0.0 ? seconds : 0.0;
        mTime += mDelta;
        ++mFrames;
    }

private:
    double mDelta = 0.0;
    double mTime = 0.0;
    std::uint64_t mFrames = 0;
    int mTargetFrameRate = 60;
};

} // namespace engine
