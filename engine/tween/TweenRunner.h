#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Tween;

// Steps the tweens of one object each frame (after the routines, with the other each-frame
// hooks), so they pause while the object is inactive and die with it. A tween whose target is
// gone is dropped without its callback. Usually reached through RunTween (Tweens.h).
class TweenRunner : public Component {
public:
    // The object's runner, added on first use.
    static TweenRunner& Of(GameObject& object);

    // Takes the tween; its first step comes with the next each-frame pass of this runner.
    TweenHandle Run(std::unique_ptr<Tween> tween);
    bool Running(std::uint64_t id) const;
    void Kill(std::uint64_t id);
    // Kills every tween of this runner, without callbacks.
    void KillAll();
    std::size_t Count() const;

protected:
    void OnFrame(float dt) override;

private:
    struct Entry {
        std::uint64_t id;
        std::unique_ptr<Tween> tween;
        bool killed = false;
    };

    std::vector<Entry> mRunning;
    std::vector<Entry> mAdded; // started while stepping: joined after the pass
    std::uint64_t mNextId = 1;
    bool mStepping = false;
};

} // namespace engine
