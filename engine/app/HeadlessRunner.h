#pragma once

#include <iosfwd>

namespace engine {

class Application;

// Runs the application without a window under the automation driver: reads one JSON command a
// line from `in`, writes exactly one JSON reply line to `out` (flushed) for every line that is not
// blank. Frames run only when a command asks for them, each of the driver's fixed frame time.
// Ends after "quit", or at the end of the input (running the quit sequence then); returns the exit
// code, 0.
class HeadlessRunner {
public:
    HeadlessRunner(Application& app, std::istream& in, std::ostream& out) : mApp(app), mIn(in), mOut(out) {}
    int Run();

private:
    Application& mApp;
    std::istream& mIn;
    std::ostream& mOut;
};

} // namespace engine
