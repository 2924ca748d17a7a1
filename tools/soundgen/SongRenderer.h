#pragma once

#include "Signal.h"
#include "Song.h"

namespace soundgen {

// Plays a Song's notes through the instruments into one seamless stereo loop: every part panned
// into a dry mix, with sends to an echo and a room whose tails wrap round the loop's seam.
class SongRenderer {
public:
    // The finished loop, left and right, not yet normalised.
    static Channels Render(const Song& song);
};

}  // namespace soundgen
