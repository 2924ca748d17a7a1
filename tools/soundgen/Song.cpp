#include "Song.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Random.h"
#include "Signal.h"

namespace soundgen {
namespace {

constexpr const char* kProgression =
    "C | Am | F | G | C | Am | Dm G | C |"
    "F | G | Em | Am | Dm | G | C F | G |"
    "C | Am | F | G | C | Am | Dm G | C G";

// Section A; A' repeats its first seven bars.
constexpr const char* kThemeA =
    "G4:2 C5:2 E5:4 G5:4 E5:4 | A5:6 G5:2 E5:4 C5:4 | F5:4 A5:4 C6:4 A5:2 F5:2 | G5:6 F5:2 E5:2 D5:2 B4:4 |"
    "G4:2 C5:2 E5:4 G5:4 C6:4 | B5:2 A5:2 G5:4 E5:4 A5:4 | F5:4 A5:4 G5:2 F5:2 E5:2 D5:2";
constexpr const char* kEndA = "C5:8 -:4 C5:2 D5:2";
constexpr const char* kThemeB =
    "E5:2 F5:6 A5:4 C6:4 | B5:4 D6:4 B5:4 G5:4 | G5:6 E5:2 B4:4 E5:4 | C5:4 E5:4 A5:8 |"
    "A5:4 F5:2 A5:2 D6:4 C6:4 | B5:4 G5:2 B5:2 D6:8 | C6:4 G5:4 A5:4 C6:4 | D6:4 B5:4 G5:4 F5:2 D5:2";
// The last bar leads back to the first.
constexpr const char* kEndA2 = "C5:8 -:4 D5:2 B4:2";

constexpr int kSectionBars = 8;
constexpr int kBassLow = 33;      // A1: roots sit from A1 up to G#2
constexpr int kStabLow = 55;      // G3: three-note voicings above it move by small steps
constexpr int kPadLow = 52;       // E3
constexpr int kMarimbaLow = 64;   // E4

// Which section a bar (0-based) belongs to: 0 = A, 1 = B, 2 = A'.
int Section(double sixteenth)
{
    return static_cast<int>(sixteenth / (kSixteenthsPerBar * kSectionBars));
}

void Append(std::vector<NoteEvent>& to, const std::vector<NoteEvent>& notes)
{
    to.insert(to.end(), notes.begin(), notes.end());
}

// A rhythm cell: a step above the chord root (semitones; -1 = rest) and its length in sixteenths.
struct Step {
    int interval;
    int length;
};

// The note a diatonic third below a note of C major (all the lead's notes are in the scale).
int ThirdBelow(int pitch)
{
    static constexpr int kScale[] = {0, 2, 4, 5, 7, 9, 11};
    const int pitchClass = pitch % 12;
    const int degree = static_cast<int>(std::find(std::begin(kScale), std::end(kScale), pitchClass) - std::begin(kScale));
    if (degree == 7) {
        throw std::invalid_argument("the harmony only follows notes of C major");
    }
    const int target = (degree + 5) % 7;  // two steps down
    int below = pitch - ((pitchClass - kScale[target] + 12) % 12);
    if (below == pitch) {
        below -= 12;
    }
    return below;
}

}  // namespace

Song::Song() : mChords(Score::Chords(kProgression))
{
    WriteLead();
    WriteBass();
    WriteChords();
    WriteDrums();
}

std::size_t Song::LoopSamples()
{
    const double seconds = kBars * kSixteenthsPerBar * SixteenthSeconds();
    return static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}

void Song::WriteLead()
{
    Append(mParts.lead, Score::Melody(kThemeA, 0));
    Append(mParts.lead, Score::Melody(kEndA, 7));
    Append(mParts.lead, Score::Melody(kThemeB, 8));
    Append(mParts.lead, Score::Melody(kThemeA, 16));
    Append(mParts.lead, Score::Melody(kEndA2, 23));
    Random random(11);
    for (NoteEvent& note : mParts.lead) {
        // Downbeats a touch stronger, and a little life in every note.
        const bool onBeat = std::fmod(note.start, 4.0) == 0.0;
        note.velocity = (onBeat ? 0.95 : 0.85) + 0.06 * random.Noise();
        // Notes end a little early so the lead breathes between them.
        note.length = std::max(1.0, note.length - 0.35);
        if (Section(note.start) == 2) {
            mParts.harmony.push_back({note.start, note.length, ThirdBelow(note.pitch), note.velocity * 0.8});
        }
    }
}

void Song::WriteBass()
{
    // Bouncy root-fifth-octave lines; B walks more calmly.
    static const std::vector<Step> kFullA = {{0, 3}, {0, 1}, {-1, 2}, {0, 2}, {7, 2}, {0, 2}, {12, 2}, {7, 2}};
    static const std::vector<Step> kHalfA = {{0, 3}, {0, 1}, {-1, 2}, {7, 2}};
    static const std::vector<Step> kFullB = {{0, 4}, {-1, 2}, {0, 2}, {7, 4}, {12, 2}, {7, 2}};
    static const std::vector<Step> kHalfB = {{0, 4}, {-1, 2}, {7, 2}};
    Random random(23);
    for (const ChordSpan& chord : mChords) {
        const bool full = chord.length == kSixteenthsPerBar;
        const bool calm = Section(chord.start) == 1;
        const std::vector<Step>& cell = calm ? (full ? kFullB : kHalfB) : (full ? kFullA : kHalfA);
        const int root = Score::Place(chord.root, kBassLow);
        double time = chord.start;
        for (const Step& step : cell) {
            if (step.interval >= 0) {
                const double velocity = (time == chord.start ? 1.0 : 0.82) + 0.05 * random.Noise();
                mParts.bass.push_back({time, step.length - 0.25, root + step.interval, velocity});
            }
            time += step.length;
        }
    }
}

void Song::WriteChords()
{
    Random random(37);
    for (const ChordSpan& chord : mChords) {
        const int section = Section(chord.start);
        // Off-beat piano stabs all through; softer under the B melody.
        for (double time = chord.start + 2.0; time < chord.start + chord.length; time += 4.0) {
            const double velocity = (section == 1 ? 0.7 : 0.9) + 0.05 * random.Noise();
            for (int pitch : Score::Voicing(chord, kStabLow, 3)) {
                mParts.stabs.push_back({time, 1.5, pitch, velocity});
            }
        }
        if (section >= 1) {
            for (int pitch : Score::Voicing(chord, kPadLow, 4)) {
                mParts.pad.push_back({chord.start, chord.length, pitch, section == 1 ? 1.0 : 0.8});
            }
        }
    }
    // Marimba: eighth-note arpeggios through B and, quieter, A'.
    static constexpr int kPattern[] = {0, 1, 2, 3, 1, 2, 3, 2};
    const double end = Song::kBars * kSixteenthsPerBar;
    for (double time = kSectionBars * kSixteenthsPerBar; time < end; time += 2.0) {
        const ChordSpan& chord = Score::ChordAt(mChords, time);
        const std::vector<int> tones = Score::Voicing(chord, kMarimbaLow, 4);
        const int step = static_cast<int>(std::fmod(time, kSixteenthsPerBar) / 2.0);
        const double velocity = (Section(time) == 1 ? 0.85 : 0.55) + 0.08 * random.Noise();
        mParts.marimba.push_back({time, 1.5, tones[static_cast<std::size_t>(kPattern[step])], velocity});
    }
}

void Song::WriteDrums()
{
    Random random(51);
    auto hit = [&random](std::vector<NoteEvent>& part, double time, double velocity) {
        part.push_back({time, 1.0, 0, std::clamp(velocity + 0.06 * random.Noise(), 0.1, 1.0)});
    };
    for (int bar = 0; bar < kBars; ++bar) {
        const double start = bar * kSixteenthsPerBar;
        const int section = Section(start);
        const bool lastOfSection = bar % kSectionBars == kSectionBars - 1;
        // Kick: one and three, four on the floor in B, a push before the next bar now and then.
        for (int beat = 0; beat < 4; ++beat) {
            if (beat % 2 == 0 || section == 1) {
                hit(mParts.kick, start + 4 * beat, beat == 0 ? 1.0 : 0.85);
            }
        }
        if (section != 1 && bar % 2 == 1 && !lastOfSection) {
            hit(mParts.kick, start + 10, 0.6);
        }
        hit(mParts.snare, start + 4, 0.8);
        hit(mParts.snare, start + 12, lastOfSection ? 0.7 : 0.85);
        if (lastOfSection) {
            // A small fill into the next section.
            hit(mParts.snare, start + 13, 0.35);
            hit(mParts.snare, start + 14, 0.5);
            hit(mParts.snare, start + 15, 0.65);
        }
        // Hats: eighths leaning on the off-beats; sixteenths in B.
        const int hatStep = section == 1 ? 1 : 2;
        for (int s = 0; s < kSixteenthsPerBar; s += hatStep) {
            if (s == 14 && bar % 4 == 3) {
                hit(mParts.openHat, start + s, 0.8);
                continue;
            }
            const double velocity = s % 4 == 2 ? 0.9 : (s % 2 == 0 ? 0.6 : 0.4);
            hit(mParts.hat, start + s, velocity);
        }
        if (section == 2) {
            for (int s = 0; s < kSixteenthsPerBar; ++s) {
                hit(mParts.shaker, start + s, s % 2 == 1 ? 0.9 : 0.55);
            }
        }
    }
}

}  // namespace soundgen
