#pragma once

namespace engine {

class Application;

// The windowed loop: frames of a fixed step at the clock's target rate, as many as real time
// asks for (a stall is caught up to at most kMaxFrameTime), until a quit is requested, then the
// quit sequence. While the screen is still, the loop waits for input for up to kStillWait between
// its turns and then runs the frames due in a row: the game's time and earnings go on in the same
// steps, only the wake-ups are fewer. Opens the plain window unless a system that provides a
// window was added already. Without a display it prints how to run headless and returns 0.
class WindowedRunner {
public:
    WindowedRunner(Application& app, int width, int height) : mApp(app), mWidth(width), mHeight(height) {}
    int Run();

    static constexpr double kMaxFrameTime = 0.1; // seconds
    static constexpr double kStillWait = 0.08;   // seconds; below kMaxFrameTime, so no game time is lost

private:
    Application& mApp;
    int mWidth;
    int mHeight;
};

} // namespace engine
