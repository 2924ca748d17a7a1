#pragma once

#include "Signal.h"

// The game's sound effects, each a short mono sound with its own character. They come out at
// whatever level their design gives; the catalogue fades and normalises them afterwards.
namespace soundgen::effects {

// "001", two cars merged: a bubbly pop and a bright chime rising over it.
Signal Merge();
// "002", a mission reward claimed: a short brass fanfare on a C major chord.
Signal Mission();
// "Coin", bought a car or coins flew in: the classic two-note square-wave ding.
Signal Coin();
// "004", the speed-up: an engine revving up under a rising whoosh.
Signal Speedup();
// "Lucky", the wheel spins: ratchet ticks that speed up over a soft whirr.
Signal Lucky();
// "Activate", a car goes onto the track: two quick blips going up.
Signal Activate();
// "Inactivate", a car comes off the track: two darker blips going down.
Signal Inactivate();
// "Diamond", diamonds flew in: a glassy bell arpeggio with sparkles.
Signal Diamond();

// Adds a short room to a mono sound: wet 0..1, and tail seconds of room appended.
void AddRoom(Signal& sound, double wet, double tail);

}  // namespace soundgen::effects
