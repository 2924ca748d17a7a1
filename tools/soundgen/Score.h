#pragma once

#include <string_view>
#include <vector>

// Music written as text, so the piece reads like a lead sheet instead of a table of numbers.
// Times are in sixteenth notes from the start of the piece; a bar has 16.
namespace soundgen {

inline constexpr int kSixteenthsPerBar = 16;

// One note: start and length in sixteenths, MIDI pitch (0 for an unpitched hit), velocity 0..1.
struct NoteEvent {
    double start;
    double length;
    int pitch;
    double velocity = 1.0;
};

// One chord of the progression: root pitch class (0 = C) and intervals above it in semitones.
struct ChordSpan {
    double start;
    double length;
    int root;
    std::vector<int> intervals;
};

class Score {
public:
    // Parses notes "E5:4 C#5:2 Bb4:2 -:8" (pitch:sixteenths, "-" a rest) with bars split by "|".
    // Every bar must hold exactly 16 sixteenths: a miscount throws std::invalid_argument.
    static std::vector<NoteEvent> Melody(std::string_view text, double startBar = 0.0);

    // Parses a progression "C | Am | Dm7 G7 | F": one or two chords a bar, shared evenly.
    // Qualities: major, "m", "7", "m7", "maj7".
    static std::vector<ChordSpan> Chords(std::string_view text);

    // The chord sounding at a time (sixteenths); the progression must cover it.
    static const ChordSpan& ChordAt(const std::vector<ChordSpan>& chords, double time);

    // The MIDI note of a pitch class in [low, low + 12).
    static int Place(int pitchClass, int low);

    // The chord's tones from low upwards (MIDI), count of them, stacking into higher octaves.
    static std::vector<int> Voicing(const ChordSpan& chord, int low, int count);

    // MIDI pitch of a name such as "C4", "F#3" or "Bb5" (C4 = 60).
    static int Pitch(std::string_view name);
};

}  // namespace soundgen
