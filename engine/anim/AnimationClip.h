#pragma once

#include "engine/anim/AnimationTrack.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A named animation state: keyframed tracks, events and what follows it. Its JSON form (one
// entry of an Animator's "clips" object, keyed by the state name):
//   {"loop": false, "duration": 1.0, "next": "Idle",
//    "tracks": {"position": [{"t": 0, "v": [0, 0]}, {"t": 0.5, "v": [0, -40], "ease": "outQuad"}],
//               "scale": [{"t": 0, "v": 1}, {"t": 0.2, "v": [1.2, 1.2]}],
//               "rotation": [...], "alpha": [{"t": 0, "v": 1}], "color": [{"t": 0, "v": "#FF8800"}]},
//    "events": [{"t": 1.0, "call": "HideSelf"}, {"call": "OnComplete"}]}
// "duration" defaults to the last key's time; an event without "t" comes at the end; "next" (a
// state to play when a clip that does not loop ends) is optional.
struct AnimationEvent {
    float time = 0.f;
    std::string call; // a message for the object's components (Component::HandleMessage)
};

class AnimationClip {
public:
    // Reads one clip; none, with `error` set to one sentence, when the data is malformed.
    static std::optional<AnimationClip> Parse(std::string name, const nlohmann::json& data, std::string& error);

    const std::string& Name() const { return mName; }
    float Duration() const { return mDuration; }
    bool Loops() const { return mLoop; }
    const std::string& Next() const { return mNext; }
    const std::vector<AnimationTrack>& Tracks() const { return mTracks; }
    const std::vector<AnimationEvent>& Events() const { return mEvents; } // sorted by time

    // Sets every animated property of `object` to its value at `time` seconds.
    void Apply(GameObject& object, float time) const;

private:
    std::string mName;
    float mDuration = 0.f;
    bool mLoop = false;
    std::string mNext;
    std::vector<AnimationTrack> mTracks;
    std::vector<AnimationEvent> mEvents;
};

} // namespace engine
