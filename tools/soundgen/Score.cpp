/*
 * Turns note and chord text into timed events, and chords into pitches. Melody and Chords split
 * the text into bars at '|' and the bars into words at spaces; times count sixteenths. Voicing
 * then places the intervals of a chord, which ChordAt can look up by time, in a pitch range.
 * Malformed text throws std::invalid_argument instead of being skipped.
 */
#include "Score.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>

namespace soundgen {
namespace {

// Keeps empty parts, so a trailing or doubled '|' yields an empty bar, which Melody and Chords
// both reject. The parts are views into text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        // Without a further separator find returns npos, which min turns into the end of the text.
        const std::size_t end = std::min(text.find(separator, begin), text.size());
        parts.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return parts;
}

std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    for (std::string_view word : Split(text, ' ')) {
        if (!word.empty()) {
            words.push_back(word);
        }
    }
    return words;
}

int ParseInt(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "4x" and an empty text both fail. A minus sign is
    // accepted.
    if (error != std::errc() || end != text.data() + text.size()) {
        throw std::invalid_argument("not a number: " + std::string(text));
    }
    return value;
}

// Pitch class of a note letter with an optional sharp or flat; returns the characters used.
std::size_t PitchClass(std::string_view name, int& pitchClass)
{
    static constexpr int kLetters[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') {
        throw std::invalid_argument("not a note: " + std::string(name));
    }
    pitchClass = kLetters[name[0] - 'A'];
    if (name.size() > 1 && (name[1] == '#' || name[1] == 'b')) {
        // A flat adds 11 rather than subtracting 1, which avoids a negative remainder: B flat is
        // (11 + 11) % 12 = 10.
        pitchClass = (pitchClass + (name[1] == '#' ? 1 : 11)) % 12;
        return 2;
    }
    return 1;
}

// Gives the chord tones as semitones above the root, root included, so a result is never empty.
std::vector<int> Quality(std::string_view suffix)
{
    if (suffix.empty()) {
        return {0, 4, 7};
    }
    if (suffix == "m") {
        return {0, 3, 7};
    }
    if (suffix == "7") {
        return {0, 4, 7, 10};
    }
    if (suffix == "m7") {
        return {0, 3, 7, 10};
    }
    if (suffix == "maj7") {
        return {0, 4, 7, 11};
    }
    throw std::invalid_argument("unknown chord quality: " + std::string(suffix));
}

}  // namespace

int Score::Pitch(std::string_view name)
{
    int pitchClass = 0;
    const std::size_t used = PitchClass(name, pitchClass);
    // C4 gives 12 * 5 + 0 = 60 and Bb3 gives 12 * 4 + 10 = 58.
    return 12 * (ParseInt(name.substr(used)) + 1) + pitchClass;
}

// startBar shifts all the notes: from bar 2, "C4:4 -:4 E4:8" puts C4 at 32 and E4 at 40.
std::vector<NoteEvent> Score::Melody(std::string_view text, double startBar)
{
    std::vector<NoteEvent> notes;
    double barStart = startBar * kSixteenthsPerBar;
    for (std::string_view bar : Split(text, '|')) {
        double time = barStart;
        for (std::string_view word : Words(bar)) {
            const std::size_t colon = word.find(':');
            if (colon == std::string_view::npos) {
                throw std::invalid_argument("a note needs pitch:length: " + std::string(word));
            }
            const int length = ParseInt(word.substr(colon + 1));
            const std::string_view pitch = word.substr(0, colon);
            // A rest adds no event but still moves the time on.
            if (pitch != "-") {
                notes.push_back({time, static_cast<double>(length), Pitch(pitch)});
            }
            time += length;
        }
        // Whole lengths counted from a whole bar are exact in a double, so comparing without a
        // tolerance works.
        if (time - barStart != kSixteenthsPerBar) {
            throw std::invalid_argument("bar does not add up to 16 sixteenths: " + std::string(bar));
        }
        barStart = time;
    }
    return notes;
}

std::vector<ChordSpan> Score::Chords(std::string_view text)
{
    std::vector<ChordSpan> chords;
    double barStart = 0.0;
    for (std::string_view bar : Split(text, '|')) {
        const std::vector<std::string_view> names = Words(bar);
        if (names.empty() || names.size() > 2) {
            throw std::invalid_argument("a bar holds one or two chords: " + std::string(bar));
        }
        // Two chords share the bar equally: "C Am7" gives C at 0 and Am7 at 8, each 8 long.
        const double length = static_cast<double>(kSixteenthsPerBar) / static_cast<double>(names.size());
        double time = barStart;
        for (std::string_view name : names) {
            int root = 0;
            const std::size_t used = PitchClass(name, root);
            chords.push_back({time, length, root, Quality(name.substr(used))});
            time += length;
        }
        barStart += kSixteenthsPerBar;
    }
    return chords;
}

// Spans include their start but not their end, so a time on a boundary belongs to the later chord.
// The reference points into chords and is valid only as long as that vector is unchanged.
const ChordSpan& Score::ChordAt(const std::vector<ChordSpan>& chords, double time)
{
    for (const ChordSpan& chord : chords) {
        if (time >= chord.start && time < chord.start + chord.length) {
            return chord;
        }
    }
    throw std::out_of_range("no chord at sixteenth " + std::to_string(time));
}

// Finds the lowest pitch of the class that is not below low, so the result lies in low to low +
// 11. The remainder can be negative in C++, hence the added 12: for class 0 and low 55 it is -7,
// then 5, giving 60.
int Score::Place(int pitchClass, int low)
{
    return low + ((pitchClass - low) % 12 + 12) % 12;
}

// G7 from 60 gives 62, 65, 67, 71, and a fifth tone adds 74. A count below the chord's size drops
// the highest tones, whichever they are; count must not be negative.
std::vector<int> Score::Voicing(const ChordSpan& chord, int low, int count)
{
    std::vector<int> tones;
    for (int interval : chord.intervals) {
        tones.push_back(Place(chord.root + interval, low));
    }
    // The sorted tones span less than an octave, so the copies 12 higher continue in rising order.
    std::sort(tones.begin(), tones.end());
    const std::size_t base = tones.size();
    for (std::size_t i = base; static_cast<int>(tones.size()) < count; ++i) {
        tones.push_back(tones[i - base] + 12);
    }
    tones.resize(static_cast<std::size_t>(count));
    return tones;
}

}  // namespace soundgen
