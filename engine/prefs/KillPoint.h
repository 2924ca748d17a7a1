#pragma once

#include <cstdint>

namespace engine {

// Counts a store's commits and, once armed in a test build, kills the process (SIGKILL, no
// clean-up of any kind) just before or just after a chosen one: the crash tests' way to stop the
// game at every single commit of an action.
class KillPoint {
public:
    enum class Moment { BeforeCommit, AfterCommit };

    // Whether this build has kill points (a build with the tests).
    static bool Built();
    // The `commit`-th commit from now (0 disarms); false where the build has no kill points.
    bool Arm(std::uint64_t commit, Moment moment);
    void BeforeCommit() const;
    void Committed();
    std::uint64_t Commits() const { return mCommits; }

private:
    std::uint64_t mCommits = 0;
    std::uint64_t mTarget = 0;   // absolute commit number; 0: disarmed
    Moment mMoment = Moment::BeforeCommit;
};

} // namespace engine
