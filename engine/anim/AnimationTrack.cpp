/*
 * Finds the two keys around a time and blends their four numbers along the later key's ease.
 */
#include "engine/anim/AnimationTrack.h"

#include <algorithm>

namespace engine {

AnimatedValue AnimationTrack::Sample(float time) const
{
    if (keys.empty())
        return {};
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    // The checks above leave only times between the first and last key, so next is never begin()
    // or end().
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    const float t = span > 0.f ? ApplyEase(b.ease, (time - a.time) / span) : 1.f;
    AnimatedValue out{};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = a.value[i] + (b.value[i] - a.value[i]) * t;
    return out;
}

} // namespace engine
