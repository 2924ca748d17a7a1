/*
 * Owns tweens in two lists: OnFrame steps mRunning, while mAdded takes those started during that
 * pass. Killing only sets a flag and entries are erased after the loop, so a callback can start or
 * kill tweens without moving the entry being stepped. Queries and kills look through both lists.
 */
#include "engine/tween/TweenRunner.h"

#include "engine/tween/Tween.h"

#include <algorithm>

namespace engine {

TweenRunner& TweenRunner::Of(GameObject& object)
{
    if (auto* runner = object.GetComponent<TweenRunner>())
        return *runner;
    return object.AddComponent<TweenRunner>();
}

TweenHandle TweenRunner::Run(std::unique_ptr<Tween> tween)
{
    if (!tween)
        return {};
    // Ids start at 1, so the 0 in a default handle matches no entry.
    const std::uint64_t id = mNextId++;
    (mStepping ? mAdded : mRunning).push_back({id, std::move(tween)});
    return {this, id};
}

bool TweenRunner::Running(std::uint64_t id) const
{
    const auto match = [id](const Entry& e) { return e.id == id && !e.killed && !e.tween->Done(); };
    return std::any_of(mRunning.begin(), mRunning.end(), match) || std::any_of(mAdded.begin(), mAdded.end(), match);
}

void TweenRunner::Kill(std::uint64_t id)
{
    for (auto* list : {&mRunning, &mAdded})
        for (Entry& e : *list)
            if (e.id == id)
                e.killed = true;
}

void TweenRunner::KillAll()
{
    for (auto* list : {&mRunning, &mAdded})
        for (Entry& e : *list)
            e.killed = true;
}

std::size_t TweenRunner::Count() const
{
    const auto live = [](const Entry& e) { return !e.killed && !e.tween->Done(); };
    return static_cast<std::size_t>(std::count_if(mRunning.begin(), mRunning.end(), live) +
                                    std::count_if(mAdded.begin(), mAdded.end(), live));
}

void TweenRunner::OnFrame(float dt)
{
    mStepping = true;
    // Indexes, not iterators: nothing is added to mRunning while stepping.
    for (std::size_t i = 0; i < mRunning.size(); ++i) {
        Entry& entry = mRunning[i];
        if (entry.killed)
            continue;
        // Checked right before each step, because a callback earlier in the same pass may have
        // destroyed this target.
        if (!entry.tween->TargetAlive()) {
            entry.killed = true;
            continue;
        }
        entry.tween->Step(dt);
    }
    mStepping = false;
    // Ended entries leave before new ones join, so a tween started in this pass gets no share of
    // this frame's dt.
    std::erase_if(mRunning, [](const Entry& e) { return e.killed || e.tween->Done(); });
    for (Entry& e : mAdded)
        mRunning.push_back(std::move(e));
    mAdded.clear();
}

} // namespace engine
