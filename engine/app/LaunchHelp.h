#pragma once

namespace CLI {
class App;
}

namespace engine {

// The short, complete --help of the game: a value name for every flag and a closing paragraph on
// settings, the data folder and the manual page. Called once the flags are declared.
class LaunchHelp {
public:
    static void Describe(CLI::App& app);
};

} // namespace engine
