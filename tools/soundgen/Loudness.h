#pragma once

#include "Signal.h"

namespace soundgen {

// Levels of a whole sound, in dB relative to full scale.
struct Levels {
    double peakDb;
    double rmsDb;
};

// Measuring and evening out loudness, so every effect sits at one level in the game.
class Loudness {
public:
    // Sample peak and RMS over every sample of every channel.
    static Levels Measure(const Channels& channels);

    // Raised-sine fades at both ends (seconds): a sound starts and ends at exact silence.
    static void FadeEdges(Channels& channels, double fadeIn, double fadeOut);

    // Scales to the target RMS; peaks that would pass the ceiling are held under it by a
    // look-ahead gain rider (no clipping). Throws std::runtime_error when the target cannot be
    // met without squashing the sound.
    static void Normalise(Channels& channels, double targetRmsDb, double ceilingDb);

private:
    static void Scale(Channels& channels, double gain);
    static void LimitPeaks(Channels& channels, double ceiling);
};

double DbToGain(double db);
double GainToDb(double gain);

}  // namespace soundgen
