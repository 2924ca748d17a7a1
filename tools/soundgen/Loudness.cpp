/*
 * Measures sounds and brings them to a target RMS under a peak ceiling. Normalise drives the rest:
 * it measures, scales to the target and, if peaks still stick out, limits them and starts again,
 * since limiting lowers the RMS. Everything but Measure changes the channels in place.
 */
#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace soundgen {

double DbToGain(double db)
{
    return std::pow(10.0, db / 20.0);
}

double GainToDb(double gain)
{
    // The floor keeps the logarithm finite: silence reads as -240 dB.
    return 20.0 * std::log10(std::max(gain, 1e-12));
}

Levels Loudness::Measure(const Channels& channels)
{
    double peak = 0.0;
    double sum = 0.0;
    std::size_t count = 0;
    for (const Signal& channel : channels) {
        for (float sample : channel) {
            peak = std::max(peak, static_cast<double>(std::fabs(sample)));
            sum += static_cast<double>(sample) * sample;
        }
        count += channel.size();
    }
    // Without samples the RMS counts as zero, so an empty sound measures as silent.
    const double rms = count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count));
    return {GainToDb(peak), GainToDb(rms)};
}

void Loudness::FadeEdges(Channels& channels, double fadeIn, double fadeOut)
{
    for (Signal& channel : channels) {
        // A fade longer than the sound is cut to its length. A length of zero skips the loop, and
        // with it the division by in.
        const std::size_t in = std::min(SecondsToSamples(fadeIn), channel.size());
        for (std::size_t i = 0; i < in; ++i) {
            const double u = static_cast<double>(i) / static_cast<double>(in);
            channel[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * u));
        }
        TaperEnd(channel, fadeOut);
    }
}

void Loudness::Scale(Channels& channels, double gain)
{
    for (Signal& channel : channels) {
        for (float& sample : channel) {
            sample = static_cast<float>(sample * gain);
        }
    }
}

// Works in three passes: the gain each sample needs, that gain spread to its neighbours, and a
// moving average that smooths the steps. Needs at least one channel, and all of them as long as
// the first.
void Loudness::LimitPeaks(Channels& channels, double ceiling)
{
    const std::size_t size = channels.front().size();
    std::vector<double> needed(size, 1.0);
    for (const Signal& channel : channels) {
        for (std::size_t i = 0; i < size; ++i) {
            const double magnitude = std::fabs(channel[i]);
            if (magnitude > ceiling) {
                // One gain serves all channels, set by the loudest, so the stereo balance does not
                // shift. With a ceiling of 0.5, a sample of 0.8 needs 0.625.
                needed[i] = std::min(needed[i], ceiling / magnitude);
            }
        }
    }
    // A minimum over +-reach, then a mean over +-reach/2: every averaged value comes from windows
    // that all contain the sample, so the smoothed gain never exceeds what the sample needs.
    const std::size_t reach = SecondsToSamples(0.003);
    std::vector<double> held(size, 1.0);
    for (std::size_t i = 0; i < size; ++i) {
        if (needed[i] >= 1.0) {
            continue;
        }
        const std::size_t from = i > reach ? i - reach : 0;
        const std::size_t to = std::min(size, i + reach + 1);
        for (std::size_t j = from; j < to; ++j) {
            held[j] = std::min(held[j], needed[i]);
        }
    }
    const std::size_t half = reach / 2;
    // prefix[i] is the sum of the first i held gains, so any window's sum is one subtraction,
    // whatever its width.
    std::vector<double> prefix(size + 1, 0.0);
    for (std::size_t i = 0; i < size; ++i) {
        prefix[i + 1] = prefix[i] + held[i];
    }
    for (std::size_t i = 0; i < size; ++i) {
        // Windows are cut short at both ends of the sound, so the mean divides by the real count.
        const std::size_t from = i > half ? i - half : 0;
        const std::size_t to = std::min(size, i + half + 1);
        const double mean = (prefix[to] - prefix[from]) / static_cast<double>(to - from);
        // The min guards against rounding in the running sum only.
        const double gain = std::min(mean, needed[i]);
        for (Signal& channel : channels) {
            channel[i] = static_cast<float>(channel[i] * gain);
        }
    }
}

void Loudness::Normalise(Channels& channels, double targetRmsDb, double ceilingDb)
{
    // Limiting a little under the ceiling leaves room for the make-up gain of the next round.
    constexpr double kHeadroomDb = 0.2;
    for (int round = 0; round < 12; ++round) {
        const Levels levels = Measure(channels);
        // Near silence would need an enormous gain. This also stops an empty sound before
        // LimitPeaks asks for its first channel.
        if (levels.rmsDb < -120.0) {
            throw std::runtime_error("cannot normalise a silent sound");
        }
        Scale(channels, DbToGain(targetRmsDb - levels.rmsDb));
        // The check comes straight after scaling, so a return means that both the RMS and the peak
        // are met.
        if (Measure(channels).peakDb <= ceilingDb) {
            return;
        }
        // With a ceiling of -1 dB the limit is -1.2 dB, so the next round passes once its make-up
        // gain is 0.2 dB or less.
        LimitPeaks(channels, DbToGain(ceilingDb - kHeadroomDb));
    }
    // Reached when twelve rounds have not settled; the channels are left scaled and limited.
    throw std::runtime_error("peaks too high to reach " + std::to_string(targetRmsDb) + " dB RMS under " +
                             std::to_string(ceilingDb) + " dB");
}

}  // namespace soundgen
