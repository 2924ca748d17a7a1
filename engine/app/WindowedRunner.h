#pragma once

namespace engine {

class Application;

// The windowed loop: frames at the clock's target rate with the real elapsed time (capped, so a
// stall does not become one giant step) until a quit is requested, then the quit sequence. Opens
// the plain window unless a system that provides a window was added already. Without a display
// it prints how to run headless and returns 0.
class WindowedRunner {
public:
    WindowedRunner(Application& app, int width, int height) : mApp(app), mWidth(width), mHeight(height) {}
    int Run();

    static constexpr double kMaxFrameTime = 0.1; // seconds

private:
    Application& mApp;
    int mWidth;
    int mHeight;
};

} // namespace engine
