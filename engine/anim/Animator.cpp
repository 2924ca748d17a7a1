/*
 * Plays an object's clips as named states: reads them when the component is created, then each
 * frame moves the time on, poses the object, sends the events passed and, at the end, starts the
 * clip's next state. Listeners and messages run in the middle of these steps and may themselves
 * change the state or the clips. Such changes raise mGeneration, so code that calls out compares
 * it before and after, and gives up its own work if it differs.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/Messages.h"
#include "engine/scene/GameObject.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <utility>

namespace engine {

void Animator::OnCreated()
{
    if (mClipData.is_null())
        return;
    if (!mClipData.is_object()) {
        spdlog::error("Animator on \"{}\": \"clips\" must be an object of clips by state name", Object().Path());
        return;
    }
    // A malformed clip is logged and left out; the others still load.
    for (const auto& [name, data] : mClipData.items()) {
        std::string error;
        if (auto clip = AnimationClip::Parse(name, data, error))
            AddClip(std::move(*clip));
        else
            spdlog::error("Animator on \"{}\": {}", Object().Path(), error);
    }
}

void Animator::OnStart()
{
    // A state already played before the start is kept.
    if (!mInitialState.empty() && mState.empty())
        Play(mInitialState);
}

void Animator::AddClip(AnimationClip clip)
{
    // The new clip may replace the one being played, so any step under way must notice.
    ++mGeneration;
    const std::string name = clip.Name();
    mClips.insert_or_assign(name, std::move(clip));
}

bool Animator::HasState(std::string_view state) const
{
    return mClips.find(state) != mClips.end();
}

const AnimationClip* Animator::Current() const
{
    const auto it = mClips.find(mState);
    return it != mClips.end() ? &it->second : nullptr;
}

AnimatorStateInfo Animator::CurrentInfo() const
{
    AnimatorStateInfo info;
    info.name = mState;
    if (const AnimationClip* clip = Current()) {
        info.length = clip->Duration();
        // A clip without length counts as finished; otherwise 0.25 s into a 0.5 s clip gives 0.5.
        info.normalizedTime = info.length > 0.f ? mTime / info.length : 1.f;
    }
    return info;
}

bool Animator::TellListeners(bool enter)
{
    const unsigned generation = mGeneration;
    const AnimatorStateInfo info = CurrentInfo();
    GameObject& object = Object();
    // By index: a listener may add components.
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        auto* listener = dynamic_cast<AnimatorStateListener*>(&object.ComponentAt(i));
        if (listener == nullptr)
            continue;
        if (enter)
            listener->OnStateEnter(*this, info, 0);
        else
            listener->OnStateExit(*this, info, 0);
        // The remaining listeners are not told, because info no longer describes what is playing.
        if (generation != mGeneration)
            return false;
    }
    return true;
}

bool Animator::Play(std::string_view state)
{
    const auto it = mClips.find(state);
    if (it == mClips.end()) {
        spdlog::warn("Animator on \"{}\" has no state \"{}\"", Object().Path(), state);
        return false;
    }
    const std::string name = it->first;   // a listener may replace the clips
    // Cleared before the listeners hear of it, so a Play from inside OnStateExit doesn't announce
    // the same exit twice.
    if (std::exchange(mEntered, false)) {
        ++mGeneration;
        if (!TellListeners(false))
            return true;   // a listener started another state instead
    }
    const auto next = mClips.find(name);
    if (next == mClips.end())
        return false;
    ++mGeneration;
    mState = next->first;
    mTime = 0.f;
    mPlaying = true;
    // The first pose is set at once, but events at time 0 wait for the next OnFrame.
    mFresh = true;
    next->second.Apply(Object(), 0.f);
    // Set before the call, so that a listener that plays another state here gets this one's exit
    // announced first.
    mEntered = true;
    TellListeners(true);
    return true;
}

// Keeps the state's name and the pose. The exit is also sent for a clip that has already run out,
// since its end leaves mEntered set.
void Animator::Stop()
{
    ++mGeneration;
    mPlaying = false;
    if (std::exchange(mEntered, false))
        TellListeners(false);
}

bool Animator::FireEvents(const AnimationClip& clip, float from, float to)
{
    const unsigned generation = mGeneration;
    for (const AnimationEvent& event : clip.Events()) {
        // The start is excluded and the end included, so an event at 0.5 is sent by the step 0.4
        // to 0.5 and not again by 0.5 to 0.6.
        if (event.time <= from || event.time > to)
            continue;
        SendObjectMessage(Object(), event.call);
        if (generation != mGeneration)
            return false; // the clip may be gone: touch nothing of it
    }
    return true;
}

void Animator::OnFrame(float dt)
{
    const AnimationClip* clip = mPlaying ? Current() : nullptr;
    if (clip == nullptr) {
        mPlaying = false;
        return;
    }
    const float duration = clip->Duration();
    // Keys and events at time 0 belong to the first step of a round.
    float from = mFresh ? -1.f : mTime;
    mFresh = false;
    float to = mTime + dt * mSpeed;

    // A looping clip of zero length goes the way of one that doesn't loop, which also keeps fmod
    // from dividing by zero.
    if (clip->Loops() && duration > 0.f) {
        if (to >= duration) {
            clip->Apply(Object(), duration);
            if (!FireEvents(*clip, from, duration))
                return;
            // With a duration of 1.0, going from 0.9 to 1.2 sends the events up to 1.0, then wraps
            // to 0.2 and sends those from 0 to 0.2.
            to = std::fmod(to, duration);
            from = -1.f;
        }
        mTime = to;
        clip->Apply(Object(), mTime);
        FireEvents(*clip, from, to);
        return;
    }
    if (to < duration) {
        mTime = to;
        clip->Apply(Object(), mTime);
        FireEvents(*clip, from, to);
        return;
    }
    // The end of a clip that does not loop: hold the last pose, then its end events.
    mTime = duration;
    // Cleared before the events go out, so a Play from one of them isn't undone.
    mPlaying = false;
    clip->Apply(Object(), duration);
    const unsigned generation = mGeneration;
    // Copied now, because an event may replace the clip.
    const std::string state = mState;
    const std::string next = clip->Next();
    if (!FireEvents(*clip, from, duration))
        return;
    if (mOnClipEnd)
        mOnClipEnd(state);
    // If the callback has already chosen another state, that one stands.
    if (generation == mGeneration && !next.empty())
        Play(next);
}

} // namespace engine
