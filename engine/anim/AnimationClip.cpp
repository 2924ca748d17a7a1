/*
 * Turns the JSON of one animation state into keyframed tracks and timed events, and poses an
 * object from them. Parse passes each track's keys to ReadTrack, which has ReadValue pack every
 * value into four floats; a failure found there stops the reading, and Parse puts the track's and
 * the clip's name in front of its sentence. Tracks leave Parse with colours first and events
 * sorted by time. Apply relies on that track order, and changes only the object, never the clip.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/fx/ObjectColour.h"
#include "engine/scene/Color.h"
#include "engine/scene/GameObject.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine {
namespace {

using nlohmann::json;

// Track names as the JSON spells them, matched exactly. A new property needs an entry here, a case
// in Apply and a place in Parse's "unknown track" message.
constexpr std::array<std::pair<const char*, AnimatedProperty>, 5> kProperties{{
    {"position", AnimatedProperty::Position},
    {"scale", AnimatedProperty::Scale},
    {"rotation", AnimatedProperty::Rotation},
    {"alpha", AnimatedProperty::Alpha},
    {"color", AnimatedProperty::Colour},
}};

// A null value fails too, so callers can look up a missing field with json() as the default and
// test just once.
bool IsFinite(const json& v)
{
    return v.is_number() && std::isfinite(v.get<double>());
}

// A key's "v": a number, [x, y], or "#RRGGBB[AA]" for colours.
bool ReadValue(AnimatedProperty property, const json& v, AnimatedValue& out, std::string& error)
{
    if (property == AnimatedProperty::Colour) {
        const auto colour = v.is_string() ? Color::Parse(v.get<std::string>()) : std::nullopt;
        if (!colour) {
            error = "a colour key needs \"#RRGGBB\" or \"#RRGGBBAA\"";
            return false;
        }
        // Channels go from bytes to 0..1, so that they blend like any other value: 0x88 is 136,
        // stored as about 0.533.
        out = {colour->r / 255.f, colour->g / 255.f, colour->b / 255.f, colour->a / 255.f};
        return true;
    }
    // A single number scales both axes, so 1.2 becomes (1.2, 1.2). For the other properties the
    // second number is 0: a position of 10 means (10, 0).
    if (IsFinite(v)) {
        const auto x = v.get<float>();
        out = {x, property == AnimatedProperty::Scale ? x : 0.f, 0.f, 0.f};
        return true;
    }
    // A pair is accepted for every property but colour; rotation and alpha use only its first
    // number.
    if (v.is_array() && v.size() == 2 && IsFinite(v[0]) && IsFinite(v[1])) {
        out = {v[0].get<float>(), v[1].get<float>(), 0.f, 0.f};
        return true;
    }
    error = "a key value must be a number or [x, y]";
    return false;
}

// Refuses an empty list, which lets Parse read keys.back() without a check. After a failure the
// track may hold some keys; Parse then drops it.
bool ReadTrack(AnimatedProperty property, const json& keys, AnimationTrack& track, std::string& error)
{
    track.property = property;
    if (!keys.is_array() || keys.empty()) {
        error = "a track must be a non-empty list of keys";
        return false;
    }
    for (const json& key : keys) {
        Keyframe frame;
        // The object test comes first because value() throws on anything else.
        if (!key.is_object() || !IsFinite(key.value("t", json())) || !key.contains("v")) {
            error = "each key needs a time \"t\" and a value \"v\"";
            return false;
        }
        frame.time = key.at("t").get<float>();
        if (!ReadValue(property, key.at("v"), frame.value, error))
            return false;
        if (key.contains("ease")) {
            const auto ease = key.at("ease").is_string() ? ParseEase(key.at("ease").get<std::string>()) : std::nullopt;
            if (!ease) {
                error = "unknown ease " + key.at("ease").dump();
                return false;
            }
            frame.ease = *ease;
        }
        track.keys.push_back(frame);
    }
    // Keys may come in any order. The stable sort keeps the order of equal times, so two keys at
    // 0.5 in the middle of a track make a jump: the first is approached up to 0.5, the second
    // holds from there.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    return true;
}

// Clamps first, as an ease that overshoots can take a channel out of 0..1 and the cast would wrap.
// 0.533 gives 136 again.
Color ToColor(const AnimatedValue& v)
{
    const auto byte = [](float f) { return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.f, 1.f) * 255.f)); };
    return {byte(v[0]), byte(v[1]), byte(v[2]), byte(v[3])};
}

} // namespace

std::optional<AnimationClip> AnimationClip::Parse(std::string name, const json& data, std::string& error)
{
    if (!data.is_object()) {
        error = "clip \"" + name + "\" must be an object";
        return std::nullopt;
    }
    AnimationClip clip;
    clip.mName = std::move(name);
    // Reads the name from the clip, since the parameter has been moved from by now.
    const auto fail = [&](const std::string& why) {
        error = "clip \"" + clip.mName + "\": " + why;
        return std::nullopt;
    };
    clip.mLoop = data.value("loop", false);
    clip.mNext = data.value("next", std::string());
    const json tracks = data.value("tracks", json::object());
    if (!tracks.is_object())
        return fail("\"tracks\" must be an object");
    // The json type keeps object keys in alphabetical order, so "alpha" comes before "color"
    // whatever the file says. The partition below is what puts colours first.
    for (const auto& [key, keys] : tracks.items()) {
        const auto known = std::find_if(kProperties.begin(), kProperties.end(), [&](const auto& p) { return key == p.first; });
        if (known == kProperties.end())
            return fail("unknown track \"" + key + "\" (position, scale, rotation, alpha, color)");
        AnimationTrack track;
        std::string why;
        if (!ReadTrack(known->second, keys, track, why))
            return fail(key + ": " + why);
        // The longest track sets the length: with last keys at 0.5 and 0.2 the clip lasts 0.5
        // seconds.
        clip.mDuration = std::max(clip.mDuration, track.keys.back().time);
        clip.mTracks.push_back(std::move(track));
    }
    // A colour sets the alpha too; an alpha track of its own wins.
    std::stable_partition(clip.mTracks.begin(), clip.mTracks.end(),
                          [](const AnimationTrack& t) { return t.property == AnimatedProperty::Colour; });
    // Must come before the events, whose default time and upper limit are the final duration.
    if (data.contains("duration")) {
        if (!IsFinite(data.at("duration")) || data.at("duration").get<float>() < 0.f)
            return fail("\"duration\" must be a number of seconds");
        clip.mDuration = data.at("duration").get<float>();
    }
    const json events = data.value("events", json::array());
    if (!events.is_array())
        return fail("\"events\" must be a list");
    for (const json& e : events) {
        if (!e.is_object() || !e.value("call", json()).is_string())
            return fail("each event needs a \"call\" name");
        const json t = e.value("t", json(clip.mDuration));
        if (!IsFinite(t))
            return fail("an event's \"t\" must be a number of seconds");
        // Clamped into the clip so that playing to its end reaches every event: with a duration of
        // 1.0, a time of 1.5 becomes 1.0.
        clip.mEvents.push_back({std::clamp(t.get<float>(), 0.f, clip.mDuration), e.at("call").get<std::string>()});
    }
    // Stable, so events at the same time are sent in the order of the file.
    std::stable_sort(clip.mEvents.begin(), clip.mEvents.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return clip;
}

// Tracks are applied in their stored order, so an alpha track replaces the alpha that a colour has
// just set. Properties without a track are not set from here.
void AnimationClip::Apply(GameObject& object, float time) const
{
    RectTransform& rect = object.Transform();
    for (const AnimationTrack& track : mTracks) {
        const AnimatedValue v = track.Sample(time);
        switch (track.property) {
        case AnimatedProperty::Position: rect.SetAnchoredPosition({v[0], v[1]}); break;
        case AnimatedProperty::Scale: rect.SetScale(Vec2{v[0], v[1]}); break;
        case AnimatedProperty::Rotation: rect.SetRotation(v[0]); break;
        case AnimatedProperty::Alpha: SetObjectAlpha(object, v[0]); break;
        case AnimatedProperty::Colour: SetObjectTint(object, ToColor(v)); break;
        }
    }
}

} // namespace engine
