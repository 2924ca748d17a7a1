/*
 * Checks the audio service inside a real application: its stored switches, its music channel and
 * its pool of effect channels. The fixture writes two generated WAV files into an asset folder and
 * opens applications on one preference file, so dropping one application and starting another
 * stands for a restart. Playing goes by file name or by id, and the tests read the result from the
 * returned channel, the preferences and the number of cached clips.
 */
#include "game/services/AudioManager.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "game/data/Types.h"
#include "support/AssetFolder.h"
#include "support/GameApp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

using Vornhal::AudioManager;

namespace {

// A mono 16-bit PCM WAV of `seconds` of a quiet square wave.
std::string Wav(float seconds)
{
    // The wave changes sign every 50 samples, so a period is 100 samples, or 220.5 Hz at this
    // rate. Two seconds give 44100 samples and 88200 bytes.
    const uint32_t rate = 22050;
    const auto samples = static_cast<uint32_t>(rate * seconds);
    std::string data;
    for (uint32_t i = 0; i < samples; ++i) {
        const int16_t v = (i / 50) % 2 != 0 ? 2000 : -2000;
        data.append(reinterpret_cast<const char*>(&v), 2);
    }
    // Both helpers copy the number's bytes as they lie in memory. WAV fields are little-endian, so
    // the file is valid on little-endian hosts.
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size counts what follows it: 36 header bytes plus the samples. With 2 bytes per
    // mono sample, the byte rate is rate * 2 and the block size 2, and these must change together
    // with the sample format.
    return "RIFF" + u32(36 + static_cast<uint32_t>(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
           u32(rate * 2) + u16(2) + u16(16) + "data" + u32(static_cast<uint32_t>(data.size())) + data;
}

class AudioManagerTest : public ::testing::Test {
protected:
    AudioManagerTest()
    {
        // The files last two seconds so that an effect is still playing while a test starts the
        // next ones.
        assets.Write("Audio/Coin.wav", Wav(2.f));
        assets.Write("Audio/BGM.wav", Wav(2.f));
    }

    // A fresh application on the same preference file: a restart of the game.
    std::unique_ptr<game_testing::GameApp> Start()
    {
        std::string error;
        engine::ApplicationParts parts;
        parts.prefs = engine::PrefStore::Open(folder / "prefs.sqlite3", error);
        parts.assetRoots = {assets.Root()};
        return std::make_unique<game_testing::GameApp>(std::move(parts));
    }

    // The service as the game reaches it.
    static AudioManager& Manager(game_testing::GameApp& /*app*/) { return *AudioManager::Instance(); }

    // Lives as long as the fixture, so the preference file outlasts each application started
    // within one test.
    testing_support::TempFolder folder;
    testing_support::AssetFolder assets;
};

TEST_F(AudioManagerTest, SwitchesSurviveARestart)
{
    {
        // The inner scopes end each application before the next one opens the same preference
        // file.
        auto app = Start();
        AudioManager& audio = Manager(*app);
        EXPECT_TRUE(audio.IsBgmOn());
        EXPECT_TRUE(audio.IsSFXOn());
        audio.ToggleSFX(false);
        audio.ToggleBgm(false, false);
    }
    {
        auto app = Start();
        AudioManager& audio = Manager(*app);
        EXPECT_FALSE(audio.IsSFXOn());
        EXPECT_FALSE(audio.IsBgmOn());
        EXPECT_EQ(audio.PlaySFX("Coin"), nullptr); // silent until switched on again
        // Key and text form are what an existing preference file holds, so changing either would
        // lose the player's stored switch.
        EXPECT_EQ((*app)->Prefs().GetString("sfx_toggle"), "0");
        audio.ToggleSFX(true);
        EXPECT_NE(audio.PlaySFX("Coin"), nullptr);
        audio.ToggleBgm(true, false);
    }
    auto app = Start();
    EXPECT_TRUE(Manager(*app).IsSFXOn());
    EXPECT_TRUE(Manager(*app).IsBgmOn());
}

TEST_F(AudioManagerTest, MusicOffRemembersTheNameAndResumeStartsItLooping)
{
    auto app = Start();
    AudioManager& audio = Manager(*app);
    ASSERT_EQ(audio.EffectChannelCount(), 5u);
    // Five effect channels and the music channel sit as components on one child object, which
    // makes six.
    ASSERT_EQ(audio.Object().FindChild("Audio Object")->ComponentCount(), 6u);
    audio.ToggleBgm(false, false);
    // With music off the name is kept but no clip is put on the channel, which is what the resume
    // further down relies on.
    audio.PlayBgm("BGM", false);
    EXPECT_EQ(audio.PlayingBgm(), "BGM");
    EXPECT_FALSE(audio.MusicChannel()->HasClip());
    audio.ToggleBgm(true, true);
    ASSERT_TRUE(audio.MusicChannel()->HasClip());
    EXPECT_EQ(audio.MusicChannel()->Clip()->Name(), "Audio/BGM");
    // The loop flag is set by the resume, although PlayBgm was given false as its second argument.
    EXPECT_TRUE(audio.MusicChannel()->Loop());
    EXPECT_FLOAT_EQ(audio.MusicChannel()->Volume(), 0.5f);
    audio.ToggleBgm(true, false); // on, but without resuming: stopped and emptied
    EXPECT_FALSE(audio.MusicChannel()->HasClip());
    // The default of -1 tells a missing key apart from a stored switch.
    EXPECT_EQ((*app)->Prefs().GetInt("bgm_toggle", -1), 1);
}

TEST_F(AudioManagerTest, EffectPoolGrowsOnlyWhenAllAreBusy)
{
    auto app = Start();
    AudioManager& audio = Manager(*app);
    // Without a device no channel is ever busy, so the pool would never grow and the counts below
    // could not be reached.
    if (!engine::AudioSystem::Of(app->App()).DeviceOpen())
        GTEST_SKIP() << "no audio device, not even the dummy one: nothing ever plays";
    // The first five effects take the channels made at start; the sixth finds them busy and adds
    // one.
    for (int i = 0; i < 6; ++i)
        ASSERT_NE(audio.PlaySFX("Coin"), nullptr);
    EXPECT_EQ(audio.EffectChannelCount(), 6u);
    engine::AudioSource* stopped = audio.PlaySFX("Coin");
    EXPECT_EQ(audio.EffectChannelCount(), 7u); // all six busy: one more
    stopped->Stop();
    EXPECT_EQ(audio.PlaySFX("Coin"), stopped);  // a free one is reused
    EXPECT_EQ(audio.EffectChannelCount(), 7u);
}

TEST_F(AudioManagerTest, MissingSoundIsCachedAsNoneAndPlaysSilence)
{
    auto app = Start();
    AudioManager& audio = Manager(*app);
    auto* channel = audio.PlaySFX("NoSuchSound");
    // A missing file still gives a channel, just without a clip. Null is what PlaySFX returns
    // while effects are switched off, so callers can tell the two apart.
    ASSERT_NE(channel, nullptr);
    EXPECT_FALSE(channel->HasClip());
    EXPECT_FALSE(channel->IsPlaying());
    audio.PlaySFX("NoSuchSound");
    // Two requests leave one entry, so the failed lookup is remembered and not repeated for each
    // play.
    EXPECT_EQ(engine::AudioSystem::Of(app->App()).CachedClipCount(), 1u);
}

} // namespace

TEST_F(AudioManagerTest, SoundsByIdUseTheirFileNames)
{
    auto app = Start();
    AudioManager& audio = Manager(*app);
    EXPECT_EQ(AudioManager::Instance(), &audio);
    EXPECT_EQ(audio.Object().Name(), "[Singleton Manager]");
    audio.PlayBgm(Vornhal::AudioId::BGM, true);
    // The id's name is lower case and differs from the fixture's BGM.wav. It is kept as the
    // playing name even though no clip is found for it.
    EXPECT_EQ(audio.PlayingBgm(), "bgm");
    engine::AudioSource* channel = audio.PlaySFX(Vornhal::AudioId::Buy);
    ASSERT_NE(channel, nullptr);
    ASSERT_TRUE(channel->HasClip()); // Buy shares the coin's sound
    EXPECT_EQ(channel->Clip()->Name(), "Audio/Coin");
    audio.PlayEffectAtPoint(Vornhal::AudioId::Coin, {10.f, 20.f});
    EXPECT_EQ(engine::AudioSystem::Of(app->App()).CachedClipCount(), 2u); // "bgm" missing, "Coin" once
}
