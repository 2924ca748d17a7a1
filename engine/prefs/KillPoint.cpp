/*
 * Numbers commits from one and raises SIGKILL around the armed one. BeforeCommit must run ahead of
 * a commit and Committed after it, as only Committed advances the count.
 */
#include "engine/prefs/KillPoint.h"

#include "engine/prefs/KillPointBuild.h"

#include <csignal>
#include <cstdlib>

namespace engine {

namespace {

[[noreturn]] void KillNow()
{
    std::raise(SIGKILL);
    std::_Exit(137);   // unreachable: SIGKILL cannot be caught
}

} // namespace

bool KillPoint::Built() { return kKillPointsBuilt; }

bool KillPoint::Arm(std::uint64_t commit, Moment moment)
{
    if constexpr (!kKillPointsBuilt)
        return false;
    // With 5 commits counted, Arm(1) sets the target to 6, the very next commit.
    mTarget = commit == 0 ? 0 : mCommits + commit;
    mMoment = moment;
    return true;
}

void KillPoint::BeforeCommit() const
{
    if (mTarget != 0 && mMoment == Moment::BeforeCommit && mCommits + 1 == mTarget)
        KillNow();
}

void KillPoint::Committed()
{
    ++mCommits;
    if (mTarget != 0 && mMoment == Moment::AfterCommit && mCommits == mTarget)
        KillNow();
}

} // namespace engine
