#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorStateListener.h"
#include "engine/scene/Component.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// Plays named animation states on its object. The states are data: the template property
// "clips" holds an object of clips by name (format in AnimationClip.h); "state" names the one
// played when the animator starts (none: it waits for Play); "speed" scales time (1).
// Each frame the playing clip sets the object's properties; events fire as their time passes
// (on every round of a looping clip), as messages to the object's components. When a clip that
// does not loop ends, it holds its last values, fires its end events, and plays "next" if set.
// Components of the object that are AnimatorStateListeners hear each state entered and left.
class Animator : public Component {
public:
    // Starts the state from its beginning (also when it is already playing); false, with a
    // warning, for an unknown name.
    bool Play(std::string_view state);
    void Stop();
    bool HasState(std::string_view state) const;
    // The state playing or last played ("" before any); IsPlaying is false once a clip that
    // does not loop has ended.
    const std::string& State() const { return mState; }
    bool IsPlaying() const { return mPlaying; }
    // Seconds into the current round of the clip.
    float Time() const { return mTime; }

    void SetSpeed(float speed) { mSpeed = speed; }
    // Adds a clip made in code (or replaces the one of that name).
    void AddClip(AnimationClip clip);
    // Called with the state's name when a clip that does not loop ends, after its events.
    void SetOnClipEnd(std::function<void(const std::string&)> callback) { mOnClipEnd = std::move(callback); }

    // Bound by the registry.
    nlohmann::json mClipData;
    std::string mInitialState;
    float mSpeed = 1.f;

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnFrame(float dt) override;

private:
    const AnimationClip* Current() const;
    AnimatorStateInfo CurrentInfo() const;
    // Tells the listeners of the object; false when one of them changed the state meanwhile.
    bool TellListeners(bool enter);
    // Fires the events with a time in (from, to]; false when one of them changed the state.
    bool FireEvents(const AnimationClip& clip, float from, float to);

    std::map<std::string, AnimationClip, std::less<>> mClips;
    std::string mState;
    float mTime = 0.f;
    bool mPlaying = false;
    bool mFresh = false;      // no step of this round yet
    bool mEntered = false;    // listeners heard mState enter and not yet leave
    unsigned mGeneration = 0; // bumped by every Play and Stop
    std::function<void(const std::string&)> mOnClipEnd;
};

} // namespace engine
