/*
 * Runs the audio system inside a real Application whose asset root is a temporary folder of
 * generated WAV files. Sources get their clips through the application's AudioSystem, and the
 * tests watch playing state, the clip cache and the number of open channels. Two clocks are
 * involved: sound runs out in real time on the device, so some tests sleep, while object
 * destruction and start-up take effect when a frame is run.
 */
#include "engine/app/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/scene/TemplateFactory.h"

#include "support/AssetFolder.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <thread>

namespace engine {
namespace {

// A 16-bit mono PCM WAV of a quiet tone.
std::string ToneWav(float seconds)
{
    // At 22050 frames a second, 0.05 s gives 1102 frames (the fraction is cut), so 2204 bytes of
    // samples at two bytes each.
    const std::uint32_t rate = 22050;
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::string out;
    // Writes the lowest byte first, as WAV requires, whatever the byte order of the machine:
    // put(16, 4) gives 10 00 00 00 in hex.
    const auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    out += "RIFF";
    // The RIFF size leaves out its own eight leading bytes: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data header make 36, plus the samples. For 1102 frames that is 2240.
    put(36 + frames * 2, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);        // PCM
    put(1, 2);        // mono
    put(rate, 4);
    put(rate * 2, 4); // bytes per second
    put(2, 2);        // block
    put(16, 2);       // bits
    out += "data";
    put(frames * 2, 4);
    // The peak is 3000 out of 32767, hence quiet. Going through int16_t keeps the two's complement
    // pattern of negative samples: -3000 is written as 62536.
    for (std::uint32_t i = 0; i < frames; ++i)
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(3000 * std::sin(i * 0.1))), 2);
    return out;
}

// Collects log lines for the life of the test.
class LogCapture {
public:
    // The previous default logger is kept so that the destructor can put it back for later tests.
    // The sink writes into mText by reference, so the swap back has to come before mText is
    // destroyed; the destructor body runs ahead of the members' destruction and ensures that.
    LogCapture() : mPrevious(spdlog::default_logger())
    {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(mText);
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink));
    }
    ~LogCapture() { spdlog::set_default_logger(mPrevious); }
    int Count(const std::string& needle) const
    {
        const std::string text = mText.str();
        int n = 0;
        // Moves on by one character after each hit, so overlapping matches count as well, and two
        // hits on one line count twice. An empty needle would match at every position.
        for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
            ++n;
        return n;
    }

private:
    std::ostringstream mText;
    std::shared_ptr<spdlog::logger> mPrevious;
};

class AudioTest : public ::testing::Test {
protected:
    AudioTest()
    {
        // The clips are named without their extension in the tests, as "Audio/short". The short
        // one is brief enough to wait for; the long one outlasts the checks made right after Play.
        // The broken one has the right extension but no WAV header.
        assets.Write("Audio/short.wav", ToneWav(0.05f));
        assets.Write("Audio/long.wav", ToneWav(0.3f));
        assets.Write("Audio/broken.wav", "not a sound");
        ApplicationParts parts;
        parts.assetRoots = {assets.Root()};
        app = std::make_unique<Application>(std::move(parts));
    }

    AudioSource& NewSource(const std::string& name = "Source")
    {
        return app->Objects().CreateObject(name).AddComponent<AudioSource>();
    }

    // Real time: the dummy driver consumes sound at the speed of a real device.
    static bool WaitUntilSilent(const AudioSource& source)
    {
        // Gives up after 300 pauses of 10 ms, about three seconds, so a clip that never ends fails
        // the test instead of hanging it.
        for (int i = 0; i < 300 && source.IsPlaying(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return !source.IsPlaying();
    }

    // Declared before the application so that it is destroyed after it: the asset folder outlives
    // everything that may still read from it.
    testing_support::AssetFolder assets;
    std::unique_ptr<Application> app;
};

TEST_F(AudioTest, OpensADeviceEvenWithoutSoundHardware)
{
    EXPECT_TRUE(AudioSystem::Of(*app).DeviceOpen()) << "the dummy driver is the fallback";
    EXPECT_EQ(&AudioSystem::Of(*app), app->FindSystem<AudioSystem>()) << "one system per application";
}

TEST_F(AudioTest, PlayStopAndLoopState)
{
    AudioSource& source = NewSource();
    ASSERT_TRUE(source.SetClip("Audio/short"));
    EXPECT_FALSE(source.IsPlaying());

    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_TRUE(WaitUntilSilent(source)) << "a clip without looping ends by itself";

    // The same source is played again after it ran out, which also shows that a finished source
    // can be restarted without setting its clip anew.
    source.SetLoop(true);
    source.SetVolume(0.5f);
    source.Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // four lengths of the clip
    EXPECT_TRUE(source.IsPlaying()) << "a looping clip keeps playing";
    EXPECT_FLOAT_EQ(source.Volume(), 0.5f);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, SwitchingTheObjectOffStopsItsSound)
{
    AudioSource& source = NewSource();
    source.SetClip("Audio/long");
    // Looping rules out the clip simply ending by itself, so the silence checked below can only
    // come from switching the object off.
    source.SetLoop(true);
    source.Play();
    source.Object().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, ClipsAreCachedByPath)
{
    AudioSystem& audio = AudioSystem::Of(*app);
    const auto clip = audio.Clip("Audio/long");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->Audible());
    EXPECT_NEAR(clip->Duration(), 0.3f, 0.01f);
    // Compares pointers, not contents: the second request must hand out the very same clip, and
    // the cache count stays at one.
    EXPECT_EQ(audio.Clip("Audio/long"), clip);
    EXPECT_EQ(audio.CachedClipCount(), 1u);
}

TEST_F(AudioTest, MissingAndBrokenFilesAreLoggedOnceAndPlaySilence)
{
    // Put in place before the first request, because only that one is expected to log. Each path
    // is then asked for three times, twice directly and once through SetClip, and a single line
    // must result, so failures have to be remembered like successes.
    LogCapture log;
    AudioSystem& audio = AudioSystem::Of(*app);
    for (const char* path : {"Audio/nothing", "Audio/broken"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(audio.Clip(path), nullptr);
        EXPECT_EQ(audio.Clip(path), nullptr);
        AudioSource& source = NewSource();
        EXPECT_FALSE(source.SetClip(path));
        source.Play();
        EXPECT_FALSE(source.IsPlaying());
    }
    EXPECT_EQ(log.Count("Audio/nothing"), 1);
    EXPECT_EQ(log.Count("broken.wav"), 1);
}

TEST_F(AudioTest, ChannelsAreReusedAfterTheirSourceIsDestroyed)
{
    AudioSystem& audio = AudioSystem::Of(*app);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 6; ++i) {
        sources.push_back(&NewSource("S" + std::to_string(i)));
        sources.back()->SetClip("Audio/long");
        sources.back()->Play();
    }
    EXPECT_EQ(audio.OpenChannelCount(), 6u);
    for (AudioSource* s : sources)
        EXPECT_TRUE(s->IsPlaying()) << "every source has a channel of its own";
    // The channel is counted as free only after a frame has run, hence RunFrame before the count.
    // The source created next has no clip, yet its Play brings the count back to 6 and not 7.
    sources[2]->Object().Destroy();
    app->RunFrame(1.0 / 60);
    EXPECT_EQ(audio.OpenChannelCount(), 5u);
    NewSource().Play();
    EXPECT_EQ(audio.OpenChannelCount(), 6u);
}

TEST_F(AudioTest, OneShotsGrowTheirPoolWhenAllAreBusy)
{
    AudioSystem& audio = AudioSystem::Of(*app);
    AudioSource& music = NewSource();
    music.SetClip("Audio/long");
    music.SetLoop(true);
    music.Play();
    const auto clip = audio.Clip("Audio/long");
    // The ten calls follow each other far faster than the 0.3 s the clip lasts, so the sounds
    // overlap and none can wait for another's channel to come free.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(audio.PlayOneShot(clip, 0.5f)) << i;
    EXPECT_TRUE(music.IsPlaying()) << "one-shots never take a source's channel";
    EXPECT_FALSE(audio.PlayOneShot(nullptr, 1.f));
}

TEST_F(AudioTest, WithoutADeviceEverythingIsSilentAndNothingFails)
{
    AudioSystem& first = AudioSystem::Of(*app);
    ASSERT_TRUE(first.DeviceOpen());
    // The device is taken, so a second application's system gets none: the no-device path.
    ApplicationParts parts;
    parts.assetRoots = {assets.Root()};
    Application other(std::move(parts));
    AudioSystem& silent = AudioSystem::Of(other);
    EXPECT_FALSE(silent.DeviceOpen());
    // A clip can exist without being audible: the missing device shows in Audible() and not as a
    // null clip, which callers would take for a missing file.
    const auto clip = silent.Clip("Audio/short");
    ASSERT_TRUE(clip) << "the file exists; it just cannot sound";
    EXPECT_FALSE(clip->Audible());
    auto& source = other.Objects().CreateObject("Source").AddComponent<AudioSource>();
    source.SetClip(clip);
    source.SetLoop(true);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FALSE(silent.PlayOneShot(clip, 1.f));
    other.RunFrame(1.0 / 60);
}

TEST_F(AudioTest, TemplatePropertiesConfigureASource)
{
    const auto node = nlohmann::json::parse(R"({"name": "Music", "components": [
        {"type": "AudioSource", "clip": "Audio/long", "volume": 0.25, "loop": true, "playOnStart": true}]})");
    const auto result = app->Templates().InstantiateNode(node, "test");
    ASSERT_TRUE(result.root);
    EXPECT_TRUE(result.report.Ok());
    auto* source = result.root->GetComponent<AudioSource>();
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->HasClip());
    EXPECT_FLOAT_EQ(source->Volume(), 0.25f);
    EXPECT_FALSE(source->IsPlaying());
    // playOnStart does nothing at instantiation; the source begins to sound in the first frame,
    // when its component starts.
    app->RunFrame(1.0 / 60);
    EXPECT_TRUE(source->IsPlaying()) << "plays when it starts";
}

} // namespace
} // namespace engine
