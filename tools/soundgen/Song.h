#pragma once

#include <cstddef>
#include <vector>

#include "Score.h"

namespace soundgen {

// The main scene's music, as notes: 24 bars in C major at 120 beats a minute (48 seconds),
// in three sections A (bars 1-8), B (9-16) and A' (17-24). Bar 24 turns round into bar 1.
class Song {
public:
    static constexpr double kTempo = 120.0;  // quarter notes a minute
    static constexpr int kBars = 24;

    struct Parts {
        std::vector<NoteEvent> lead;
        std::vector<NoteEvent> harmony;
        std::vector<NoteEvent> bass;
        std::vector<NoteEvent> stabs;
        std::vector<NoteEvent> pad;
        std::vector<NoteEvent> marimba;
        std::vector<NoteEvent> kick;
        std::vector<NoteEvent> snare;
        std::vector<NoteEvent> hat;
        std::vector<NoteEvent> openHat;
        std::vector<NoteEvent> shaker;
    };

    // Writes the whole piece; the same every time.
    Song();

    const Parts& Notes() const { return mParts; }

    static double SixteenthSeconds() { return 15.0 / kTempo; }

    // Loop length in samples: a whole number of bars, exactly.
    static std::size_t LoopSamples();

private:
    void WriteLead();
    void WriteBass();
    void WriteChords();
    void WriteDrums();

    std::vector<ChordSpan> mChords;
    Parts mParts;
};

}  // namespace soundgen
