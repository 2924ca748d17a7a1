/*
 * Turns a song's note lists into a stereo loop. Arrangement pairs each part with a voice and its
 * mix settings; Render synthesises the notes one by one and adds each to a dry buffer and, where
 * the part asks for it, to reverb and echo sends of the same length. The echo is run first because
 * its output feeds both the dry mix and the reverb send. The finished mix is then rotated to begin
 * at a quiet sample.
 */
#include "SongRenderer.h"

#include <cmath>
#include <functional>

#include "Drums.h"
#include "EchoDelay.h"
#include "Instruments.h"
#include "LoopBuffer.h"
#include "Reverb.h"

namespace soundgen {
namespace {

using Voice = std::function<Signal(const NoteEvent&, std::size_t index)>;

// How one part sits in the mix.
struct PartMix {
    // Points into the Song's own lists, so the Song must outlive the arrangement.
    const std::vector<NoteEvent>* notes;
    Voice voice;
    float gain;
    double pan;        // centre of the part
    double spread;     // notes alternate this far either side of the centre
    float reverbSend;
    float echoSend;
};

std::size_t StartSample(double sixteenth)
{
    // Each start is rounded from its absolute time, so errors don't add up: a sixteenth is 5512.5
    // samples, giving starts at 0, 5513, 11025.
    return static_cast<std::size_t>(std::llround(sixteenth * Song::SixteenthSeconds() * kSampleRate));
}

double Gate(const NoteEvent& note)
{
    return note.length * Song::SixteenthSeconds();
}

Voice Pitched(Signal (*instrument)(double, double, double))
{
    return [instrument](const NoteEvent& note, std::size_t) {
        return instrument(MidiToHz(note.pitch), Gate(note), note.velocity);
    };
}

Voice Hit(Signal (*drum)(double, std::uint64_t), std::uint64_t seed)
{
    // The note's index shifts the seed, so hits in a part get different seeds yet the same ones on
    // each render.
    return [drum, seed](const NoteEvent& note, std::size_t index) { return drum(note.velocity, seed + index); };
}

std::vector<PartMix> Arrangement(const Song::Parts& parts)
{
    using namespace instruments;
    auto pad = [](const NoteEvent& note, std::size_t index) {
        return Pad(MidiToHz(note.pitch), Gate(note), note.velocity, 700 + index);
    };
    auto closedHat = [](const NoteEvent& note, std::size_t index) { return drums::HiHat(note.velocity, false, 300 + index); };
    auto openHat = [](const NoteEvent& note, std::size_t index) { return drums::HiHat(note.velocity, true, 500 + index); };
    auto kick = [](const NoteEvent& note, std::size_t) { return drums::Kick(note.velocity); };
    return {
        {&parts.lead, Pitched(Lead), 0.23f, 0.0, 0.0, 0.22f, 0.30f},
        {&parts.harmony, Pitched(Bell), 0.13f, 0.35, 0.0, 0.40f, 0.0f},
        {&parts.bass, Pitched(Bass), 0.46f, 0.0, 0.0, 0.0f, 0.0f},
        {&parts.stabs, Pitched(ElectricPiano), 0.13f, 0.0, 0.35, 0.30f, 0.0f},
        {&parts.pad, pad, 0.06f, 0.0, 0.6, 0.45f, 0.0f},
        {&parts.marimba, Pitched(Marimba), 0.15f, -0.4, 0.1, 0.35f, 0.0f},
        {&parts.kick, kick, 0.50f, 0.0, 0.0, 0.0f, 0.0f},
        {&parts.snare, Hit(drums::Snare, 100), 0.50f, 0.08, 0.0, 0.25f, 0.0f},
        {&parts.hat, closedHat, 0.14f, 0.35, 0.0, 0.05f, 0.0f},
        {&parts.openHat, openHat, 0.09f, 0.35, 0.0, 0.10f, 0.0f},
        {&parts.shaker, Hit(drums::Shaker, 900), 0.07f, -0.35, 0.0, 0.05f, 0.0f},
    };
}

// The loop may begin a few milliseconds before the first downbeat, where only tails sound: the
// quietest sample there lets the music start from near silence the first time it plays.
std::size_t QuietStart(const LoopBuffer& loop)
{
    const std::size_t search = SecondsToSamples(0.01);
    std::size_t best = 0;
    float bestLevel = std::fabs(loop.Left(0)) + std::fabs(loop.Right(0));
    // Only the last 10 ms (441 samples) compete with sample 0, which wins ties and stays the start
    // if nothing there is quieter.
    for (std::size_t i = loop.Length() - search; i < loop.Length(); ++i) {
        const float level = std::fabs(loop.Left(i)) + std::fabs(loop.Right(i));
        if (level < bestLevel) {
            best = i;
            bestLevel = level;
        }
    }
    return best;
}

}  // namespace

Channels SongRenderer::Render(const Song& song)
{
    const std::size_t length = Song::LoopSamples();
    LoopBuffer dry(length);
    LoopBuffer reverbSend(length);
    LoopBuffer echoSend(length);
    for (const PartMix& part : Arrangement(song.Notes())) {
        for (std::size_t i = 0; i < part.notes->size(); ++i) {
            const NoteEvent& note = (*part.notes)[i];
            const Signal sound = part.voice(note, i);
            // Sides alternate by position in the list, not by time: a four-note pad chord goes
            // left, right, left, right, while three-note stabs swap sides from one chord to the
            // next.
            const double side = (i % 2 == 0 ? -1.0 : 1.0) * part.spread;
            const PanGains pan = Pan(part.pan + side);
            const std::size_t start = StartSample(note.start);
            dry.Add(sound, start, pan, part.gain);
            if (part.reverbSend > 0.0f) {
                // The send follows the part's gain, so turning a part down lowers its reverb too:
                // the lead sends 0.23 * 0.22, about 0.05.
                reverbSend.Add(sound, start, pan, part.gain * part.reverbSend);
            }
            if (part.echoSend > 0.0f) {
                echoSend.Add(sound, start, pan, part.gain * part.echoSend);
            }
        }
    }
    // A dotted-eighth echo sits in the groove; the echoes also reach the room.
    EchoDelay echo(StartSample(3.0), 0.35);
    const LoopBuffer echoes = echoSend.ThroughEffect(echo);
    // This must come before the reverb runs, or the echoes would get no room sound.
    reverbSend.Mix(echoes, 0.5f);
    dry.Mix(echoes, 1.0f);
    Reverb room(0.8, 0.35);
    dry.Mix(reverbSend.ThroughEffect(room), 1.0f);
    // The start is chosen last, once the echo and reverb tails are in the mix and count towards
    // the level.
    return dry.Rotated(QuietStart(dry));
}

}  // namespace soundgen
