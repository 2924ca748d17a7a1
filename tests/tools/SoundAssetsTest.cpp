// Reads the sounds the build synthesised into the asset folder and checks that the game can use
// them: valid WAV files that start and end quietly, share one loudness, and a music loop that
// joins without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path kAudioDir = PARKFUSE_AUDIO_DIR;
const fs::path kGenerator = fs::path(PARKFUSE_BIN_DIR) / "parkfuse_soundgen";
// The order counts: the generator's --list output is compared with bgm followed by these names
// exactly as they stand here.
const std::vector<std::string> kEffects = {"001", "002", "Coin", "004", "Lucky", "Activate", "Inactivate", "Diamond"};

constexpr double kTargetRmsDb = -20.0;
constexpr double kRmsToleranceDb = 0.5;  // so any two sounds are within 1 dB of each other
constexpr double kPeakLimitDb = -1.0;
constexpr double kSilenceDb = -60.0;

// A missing file gives an empty string, which ParseWav then rejects for having no header.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts at the highest byte and shifts it up: the two bytes 44 AC give 0xAC, then 0xAC44, which
// is 44100. The caller must make sure that at + size lies within bytes, and size may be at most 4.
std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        // Without the cast to unsigned char, a byte above 0x7F could sign-extend and overwrite the
        // higher bits.
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// A 16-bit PCM WAV file as full-scale fractions per channel; written independently of the
// generator so that a fault in its writer shows.
struct Wav {
    int channels = 0;
    int sampleRate = 0;
    // Indexed by channel, then frame. It stays empty until a data chunk has been read, which is
    // how the tests recognise a failed load.
    std::vector<std::vector<double>> samples;

    // Needs at least one channel and a sample rate above zero, so the tests assert that samples is
    // not empty before calling it.
    double Seconds() const { return static_cast<double>(samples.front().size()) / sampleRate; }
};

// Walks the RIFF chunks; nullopt with a reason in `error` when the file is not a WAV we can play.
std::optional<Wav> ParseWav(const std::string& bytes, std::string& error)
{
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        error = "no RIFF/WAVE header";
        return std::nullopt;
    }
    // The size field leaves out the 8 bytes of the RIFF tag and the field itself: a 144-byte file
    // must say 136.
    if (LittleEndian(bytes, 4, 4) + 8 != bytes.size()) {
        error = "RIFF size does not match the file";
        return std::nullopt;
    }
    Wav wav;
    int bits = 0;
    std::size_t at = 12;
    // A chunk header takes 8 bytes, four of id and four of size; fewer bytes than that at the end
    // are ignored.
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = LittleEndian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        // Checked before the body is touched, so the reads below stay inside the file once each
        // branch has checked its own size.
        if (body + size > bytes.size()) {
            error = "chunk " + id + " runs past the end";
            return std::nullopt;
        }
        if (id == "fmt ") {
            // Format tag 1 means PCM. The fields read below all lie in the first 16 bytes, hence
            // the minimum size.
            if (size < 16 || LittleEndian(bytes, body, 2) != 1) {
                error = "not PCM";
                return std::nullopt;
            }
            wav.channels = static_cast<int>(LittleEndian(bytes, body + 2, 2));
            wav.sampleRate = static_cast<int>(LittleEndian(bytes, body + 4, 4));
            bits = static_cast<int>(LittleEndian(bytes, body + 14, 2));
        } else if (id == "data") {
            // Channels and bits are still zero if no format chunk came first, so such a file fails
            // here. The channel test must stay first, because it keeps the remainder from dividing
            // by zero.
            if (wav.channels < 1 || bits != 16 || size % (2u * static_cast<unsigned>(wav.channels)) != 0) {
                error = "data before a 16-bit format, or a partial frame";
                return std::nullopt;
            }
            const std::size_t frames = size / (2u * static_cast<unsigned>(wav.channels));
            wav.samples.assign(static_cast<std::size_t>(wav.channels), std::vector<double>(frames));
            for (std::size_t f = 0; f < frames; ++f) {
                for (int c = 0; c < wav.channels; ++c) {
                    // Samples are interleaved by frame: in stereo, frame 3 of channel 1 is sample
                    // 3 * 2 + 1 = 7 and starts 14 bytes into the body.
                    const std::size_t offset = body + 2 * (f * static_cast<std::size_t>(wav.channels) + static_cast<std::size_t>(c));
                    // The cast to 16 bits brings the sign back, so 0xFFFF becomes -1. Dividing by
                    // 32768 maps the range to -1.0 up to just under 1.0.
                    const auto raw = static_cast<std::int16_t>(LittleEndian(bytes, offset, 2));
                    wav.samples[static_cast<std::size_t>(c)][f] = raw / 32768.0;
                }
            }
        }
        // Chunks start on even offsets and the pad byte is not counted in the size: a 5-byte body
        // moves on by 6.
        at = body + size + (size % 2);
    }
    // Reached both when there was no data chunk at all and when it held zero frames.
    if (wav.samples.empty() || wav.samples.front().empty()) {
        error = "no samples";
        return std::nullopt;
    }
    return wav;
}

// On failure this records a test failure but lets the test run on with an empty Wav. Callers must
// therefore assert that samples is not empty before they measure anything.
Wav Load(const std::string& name)
{
    const fs::path path = kAudioDir / (name + ".wav");
    std::string error;
    std::optional<Wav> wav = ParseWav(ReadFile(path), error);
    if (!wav) {
        ADD_FAILURE() << path << ": " << error;
        return {};
    }
    return *wav;
}

// Amplitude to decibels relative to full scale: 0.1 gives -20. The lower bound turns digital
// silence into -240 instead of minus infinity.
double ToDb(double value)
{
    return 20.0 * std::log10(std::max(value, 1e-12));
}

double PeakDb(const Wav& wav)
{
    double peak = 0.0;
    for (const auto& channel : wav.samples) {
        for (double s : channel) {
            peak = std::max(peak, std::fabs(s));
        }
    }
    return ToDb(peak);
}

// Pools the squares of all channels before taking the root, so a stereo file gets a single figure.
// A constant level of 0.1 comes out at -20 dB.
double RmsDb(const Wav& wav)
{
    double sum = 0.0;
    std::size_t count = 0;
    for (const auto& channel : wav.samples) {
        for (double s : channel) {
            sum += s * s;
        }
        count += channel.size();
    }
    return ToDb(std::sqrt(sum / static_cast<double>(count)));
}

// Fraction of neighbouring samples that change sign: a rough measure of brightness.
double ZeroCrossingRate(const Wav& wav)
{
    const auto& s = wav.samples.front();
    std::size_t crossings = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        // Zero counts as positive: going from -0.1 to 0 is a crossing, going from 0 to 0.2 is not.
        // Only the first channel is measured.
        crossings += (s[i - 1] < 0.0) != (s[i] < 0.0) ? 1 : 0;
    }
    return static_cast<double>(crossings) / static_cast<double>(s.size());
}

class EveryEffect : public testing::TestWithParam<std::string> {};

TEST_P(EveryEffect, IsShortCleanAndAtTheSharedLoudness)
{
    const Wav wav = Load(GetParam());
    ASSERT_FALSE(wav.samples.empty());
    EXPECT_EQ(wav.sampleRate, 44100);
    EXPECT_GE(wav.Seconds(), 0.1);
    EXPECT_LE(wav.Seconds(), 1.5);
    EXPECT_LT(PeakDb(wav), kPeakLimitDb);
    EXPECT_NEAR(RmsDb(wav), kTargetRmsDb, kRmsToleranceDb);
    for (const auto& channel : wav.samples) {
        // Starting or stopping away from zero is heard as a click.
        EXPECT_LT(ToDb(std::fabs(channel.front())), kSilenceDb);
        EXPECT_LT(ToDb(std::fabs(channel.back())), kSilenceDb);
    }
}

// The name function puts the sound into the test's name, such as Sound_001, so a failure shows
// which file is at fault.
INSTANTIATE_TEST_SUITE_P(Sounds, EveryEffect, testing::ValuesIn(kEffects),
                         [](const testing::TestParamInfo<std::string>& param) { return "Sound_" + param.param; });

TEST(Music, IsAStereoLoopOfHalfAMinuteToAMinuteAtTheSharedLoudness)
{
    const Wav wav = Load("bgm");
    ASSERT_FALSE(wav.samples.empty());
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.sampleRate, 44100);
    EXPECT_GE(wav.Seconds(), 30.0);
    EXPECT_LE(wav.Seconds(), 60.0);
    EXPECT_LT(PeakDb(wav), kPeakLimitDb);
    EXPECT_NEAR(RmsDb(wav), kTargetRmsDb, kRmsToleranceDb);
}

// When the music loops, the last sample is followed by the first. That step may be no larger than
// the 99th percentile of the steps inside the same channel, so the limit adapts to the music
// instead of being a fixed number.
TEST(Music, JoinsEndToStartLikeAnyOtherPairOfSamples)
{
    const Wav wav = Load("bgm");
    ASSERT_FALSE(wav.samples.empty());
    for (const auto& channel : wav.samples) {
        std::vector<double> steps;
        for (std::size_t i = 1; i < channel.size(); ++i) {
            steps.push_back(std::fabs(channel[i] - channel[i - 1]));
        }
        // Only one rank is needed, so this avoids a full sort: with 1,000,000 steps, the element
        // at index 990,000 ends up where sorting would put it.
        std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100), steps.end());
        const double usualStep = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::fabs(channel.front() - channel.back()), usualStep);
        // The first play starts from near silence too.
        EXPECT_LT(ToDb(std::fabs(channel.front())), -30.0);
    }
}

// Two effects count as alike only when length and brightness both nearly match; one clear
// difference is enough to pass.
TEST(Effects, DifferFromEachOther)
{
    std::vector<Wav> sounds;
    for (const std::string& name : kEffects) {
        sounds.push_back(Load(name));
        ASSERT_FALSE(sounds.back().samples.empty()) << name;
    }
    for (std::size_t a = 0; a < sounds.size(); ++a) {
        for (std::size_t b = a + 1; b < sounds.size(); ++b) {
            const double lengthRatio = sounds[a].Seconds() / sounds[b].Seconds();
            const double brightnessRatio = ZeroCrossingRate(sounds[a]) / ZeroCrossingRate(sounds[b]);
            // The logarithm makes the order of the pair irrelevant. Lengths of 1.00 s and 1.04 s
            // give about 0.039 either way round and count as the same.
            const bool sameLength = std::fabs(std::log(lengthRatio)) < 0.05;
            const bool sameBrightness = std::fabs(std::log(brightnessRatio)) < 0.05;
            EXPECT_FALSE(sameLength && sameBrightness) << kEffects[a] << " and " << kEffects[b] << " sound alike";
        }
    }
}

// std::system returns a wait status, not the exit code, so it has to be unpacked. A shell that did
// not exit normally gives -1, which matches none of the codes the tests expect.
int RunCommand(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Generator, MakesTheSameFilesOnEveryRun)
{
    // The process id keeps test programs running at the same time out of each other's folders.
    const fs::path out = fs::temp_directory_path() / ("parkfuse_soundgen_test_" + std::to_string(::getpid()));
    fs::remove_all(out);
    // Noise-based and tonal sounds: both must come out identical to the build's files.
    ASSERT_EQ(RunCommand(kGenerator.string() + " " + out.string() + " Lucky Coin > /dev/null"), 0);
    for (const char* name : {"Lucky", "Coin"}) {
        const std::string file = std::string(name) + ".wav";
        // Compared as a whole; printing two WAV files on failure helps nobody.
        EXPECT_TRUE(ReadFile(out / file) == ReadFile(kAudioDir / file)) << name << " differs between runs";
    }
    // Naming sounds on the command line must limit the run to them, so no music file may appear.
    EXPECT_FALSE(fs::exists(out / "bgm.wav"));
    fs::remove_all(out);
}

TEST(Generator, ListsEverySoundTheGameLoads)
{
    const fs::path list = fs::temp_directory_path() / ("parkfuse_soundgen_list_" + std::to_string(::getpid()));
    ASSERT_EQ(RunCommand(kGenerator.string() + " --list > " + list.string()), 0);
    std::string expected = "bgm\n";
    for (const std::string& name : kEffects) {
        expected += name + "\n";
    }
    // An exact comparison: an extra, missing or reordered name fails it, as does a missing final
    // newline.
    EXPECT_EQ(ReadFile(list), expected);
    fs::remove(list);
}

TEST(Generator, RefusesAnUnknownName)
{
    const fs::path out = fs::temp_directory_path() / ("parkfuse_soundgen_bad_" + std::to_string(::getpid()));
    // The generator must end with status 2 and write no file for the name. Its error output is
    // expected here and dropped.
    EXPECT_EQ(RunCommand(kGenerator.string() + " " + out.string() + " Nope 2> /dev/null"), 2);
    EXPECT_FALSE(fs::exists(out / "Nope.wav"));
    fs::remove_all(out);
}

}  // namespace
