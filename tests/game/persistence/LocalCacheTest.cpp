/*
 * Covers the typed local store from call to saved bytes. A setter turns its value into text,
 * encrypts it and saves it in the preferences under the hash of its key; a getter goes the other
 * way and falls back to the caller's default when a step fails. Raw and SetRaw reach past
 * LocalCache to see or damage the saved text. The rest deals with number formats, ranges, JSON
 * collections, one-time reports of damage, and the cache service that writes bring into being.
 */
#include "support/GameApp.h"

#include "engine/prefs/PrefStore.h"
#include "game/persistence/CacheService.h"
#include "game/persistence/EncryptHelper.h"
#include "game/persistence/LocalCache.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <clocale>
#include <memory>
#include <sstream>
#include <string>

using namespace Vornhal;

namespace {

class LocalCacheTest : public ::testing::Test {
protected:
    // Gives the saved text still encrypted, and no value when the key was never written.
    std::optional<std::string> Raw(std::string_view key) { return app->Prefs().Get(EncryptHelper::GetHash(key)); }
    void SetRaw(std::string_view key, std::string_view stored)
    {
        // Skips the encryption, so a test can plant text that no setter would produce.
        app->Prefs().SetString(EncryptHelper::GetHash(key), stored);
    }

    game_testing::GameApp app;
};

} // namespace

TEST_F(LocalCacheTest, StoredFormsByteForByte)
{
    // The default comes back but is not saved, so a later call with another default would get that
    // one.
    EXPECT_EQ(LocalCache::GetInt(LocalCache::Level, 1), 1);
    EXPECT_FALSE(Raw("Level")) << "a read writes nothing";

    LocalCache::SetInt(LocalCache::Level, 7);
    // The MD5 hex of "Level"; the plain name is never stored.
    ASSERT_TRUE(app->Prefs().Has("a0db49ba470c1c9ae2128c3470339153"));
    EXPECT_FALSE(app->Prefs().Has("Level"));
    const std::string stored = *app->Prefs().Get("a0db49ba470c1c9ae2128c3470339153");
    EXPECT_EQ(stored.size(), 24u) << "one block";
    EXPECT_EQ(stored, EncryptHelper::Encrypt("7"));
    EXPECT_EQ(LocalCache::GetInt(LocalCache::Level, 1), 7);

    LocalCache::SetInt(LocalCache::Level, 7);
    EXPECT_EQ(*Raw("Level"), stored) << "equal values, equal stored text";

    // 16 bytes fill one block, which is 24 characters in Base64; one byte more needs a second
    // block, 32 bytes or 44 characters.
    LocalCache::SetString("k16", "sixteen bytes!!!");
    LocalCache::SetString("k17", "seventeen bytes!!");
    EXPECT_EQ(Raw("k16")->size(), 24u);
    EXPECT_EQ(Raw("k17")->size(), 44u) << "two blocks";

    LocalCache::SetString("empty", "");
    EXPECT_EQ(*Raw("empty"), "");
    // Empty text is a saved value like others, so the default is not used as it would be for a
    // missing key.
    EXPECT_EQ(LocalCache::GetString("empty", "x"), "");
}

TEST_F(LocalCacheTest, NumberReads)
{
    // Five billion does not fit in 32 bits, so a default narrowed on its way through would show.
    EXPECT_EQ(LocalCache::GetLong("missing", 5000000000LL), 5000000000LL);
    EXPECT_DOUBLE_EQ(LocalCache::GetDouble("missing", 1.5), 1.5);
    EXPECT_FLOAT_EQ(LocalCache::GetFloat("missing", 0.25f), 0.25f);

    LocalCache::SetString("text", "abc");
    // The default of 5 is passed over: readable text that is no number counts as 0, unlike a
    // missing or damaged value.
    EXPECT_DOUBLE_EQ(LocalCache::GetDouble("text", 5), 0) << "a stored non-number reads as 0";
    EXPECT_EQ(LocalCache::GetInt("text", 5), 0);

    LocalCache::SetDouble(LocalCache::Coins, 1.5e20);
    // Numbers are saved as text, so the string getter shows the exact form written.
    EXPECT_EQ(LocalCache::GetString(LocalCache::Coins, ""), "1.5E+20");
    EXPECT_DOUBLE_EQ(LocalCache::GetDouble(LocalCache::Coins, 0), 1.5e20);
    LocalCache::SetFloat(LocalCache::SpeedUpRest, 0.5f);
    EXPECT_EQ(LocalCache::GetString(LocalCache::SpeedUpRest, ""), "0.5");
    LocalCache::SetLong("long", -9000000000LL);
    EXPECT_EQ(LocalCache::GetLong("long", 0), -9000000000LL);

    // The decimal point stays a point whatever the process locale says.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // The pointer from setlocale may be overwritten by the next call, so the name is copied before
    // the locale changes.
    const std::string saved = old ? old : "C";
    // This locale writes a decimal comma. Where it is not installed the call returns null, changes
    // nothing, and the check is skipped.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) {
        LocalCache::SetDouble("pointed", 1234.5);
        EXPECT_EQ(LocalCache::GetString("pointed", ""), "1234.5");
        EXPECT_DOUBLE_EQ(LocalCache::GetDouble("pointed", 0), 1234.5);
        // The locale belongs to the whole process and would carry over into later tests.
        std::setlocale(LC_NUMERIC, saved.c_str());
    }
}

TEST_F(LocalCacheTest, FractionsAreStoredInTheGeneralForm)
{
    // Doubles get up to 15 significant digits without trailing zeros. The exponent form starts at
    // 1E+15 and again below 0.0001, with at least two exponent digits. A third thus becomes
    // fifteen threes, and the 18-digit number is rounded to 1.23456789012346E+17.
    const struct {
        double value;
        const char* text;
    } doubles[] = {
        {0.5, "0.5"},       {1234.5, "1234.5"}, {100000, "100000"}, {1e6, "1000000"},
        {1e15, "1E+15"},    {1.5e20, "1.5E+20"}, {1e-5, "1E-05"},   {0.0001, "0.0001"},
        {1.0 / 3, "0.333333333333333"},          {-2.5, "-2.5"},     {123456789012345678.0, "1.23456789012346E+17"},
    };
    for (const auto& c : doubles) {
        LocalCache::SetDouble(LocalCache::Coins, c.value);
        EXPECT_EQ(LocalCache::GetString(LocalCache::Coins, ""), c.text) << c.value;
        // Comparing the saved text as well makes sure that the getter is not tidying up a
        // different form.
        EXPECT_EQ(*Raw(LocalCache::Coins), EncryptHelper::Encrypt(c.text)) << c.value;
    }
    // A round balance has the documented cipher of its plain digits.
    LocalCache::SetDouble(LocalCache::Coins, 100000);
    EXPECT_EQ(*Raw(LocalCache::Coins), EncryptHelper::Encrypt("100000"));
    EXPECT_DOUBLE_EQ(LocalCache::GetDouble(LocalCache::Coins, 0), 100000);

    LocalCache::SetFloat(LocalCache::SpeedUpRest, 119.98333f);
    EXPECT_EQ(LocalCache::GetString(LocalCache::SpeedUpRest, ""), "119.9833") << "seven digits for a float";
    // Compared with the rounded number, not the one set: 119.98333 lost its last digit when it was
    // written.
    EXPECT_FLOAT_EQ(LocalCache::GetFloat(LocalCache::SpeedUpRest, 0), 119.9833f);
    // A float turns to the exponent form at 1E+07, where a double would still be written as
    // 10000000.
    LocalCache::SetFloat(LocalCache::SpeedUpRest, 1e7f);
    EXPECT_EQ(LocalCache::GetString(LocalCache::SpeedUpRest, ""), "1E+07");

    // Stores written in the shortest round-trip form still read.
    for (const char* older : {"1e+05", "1E+05", "100000"}) {
        LocalCache::SetString(LocalCache::Coins, older);
        EXPECT_DOUBLE_EQ(LocalCache::GetDouble(LocalCache::Coins, 0), 100000) << older;
    }
}

TEST_F(LocalCacheTest, NumbersOutOfTheirTypesRangeReadAsTheDefault)
{
    // These are number-like texts without a finite value in a double, so they give the default and
    // not the 0 used for plain words.
    for (const char* stored : {"nan", "inf", "-inf", "infinity", "1e400"}) {
        LocalCache::SetString(LocalCache::Coins, stored);
        EXPECT_DOUBLE_EQ(LocalCache::GetDouble(LocalCache::Coins, 7), 7) << stored;
        EXPECT_FLOAT_EQ(LocalCache::GetFloat(LocalCache::Coins, 7), 7) << stored;
        EXPECT_EQ(LocalCache::GetString(LocalCache::Coins, ""), stored) << "left as it was";
    }
    // The largest float is about 3.4e38, so the same saved text is out of range for one getter and
    // fine for the other.
    LocalCache::SetString(LocalCache::SpeedUpRest, "1e39");
    EXPECT_FLOAT_EQ(LocalCache::GetFloat(LocalCache::SpeedUpRest, 2), 2) << "beyond a float";
    EXPECT_DOUBLE_EQ(LocalCache::GetDouble(LocalCache::SpeedUpRest, 2), 1e39) << "a double holds it";

    // Eleven nines exceed a 32-bit integer but fit in 64 bits. The twenty nines below are too many
    // for 64 bits as well.
    LocalCache::SetString(LocalCache::Level, "99999999999");
    EXPECT_EQ(LocalCache::GetInt(LocalCache::Level, 4), 4);
    EXPECT_EQ(LocalCache::GetLong(LocalCache::Level, 4), 99999999999LL);
    LocalCache::SetString(LocalCache::Level, "-99999999999999999999");
    EXPECT_EQ(LocalCache::GetLong(LocalCache::Level, 4), 4);
    // The fraction is not cut to 12: text that is not wholly an integer counts as no number.
    LocalCache::SetString(LocalCache::Level, "12.5");
    EXPECT_EQ(LocalCache::GetInt(LocalCache::Level, 4), 0) << "no whole number: 0, as before";
}

TEST_F(LocalCacheTest, DamagedValuesReadAsTheDefaultAndStayUntouched)
{
    // The first text fails as Base64 and the second, at 3 bytes, as a block. The third is exactly
    // 16 bytes, so it gets as far as decryption and has to be refused by what comes out.
    const struct {
        const char* what;
        const char* stored;
    } cases[] = {
        {"not Base64", "%%%not base64%%%"},
        {"not whole blocks", "AAAA"},
        {"another key", "QUJDREVGR0hJSktMTU5PUA=="},
    };
    for (const auto& c : cases) {
        SetRaw(LocalCache::Level, c.stored);
        EXPECT_EQ(LocalCache::GetInt(LocalCache::Level, 3), 3) << c.what;
        EXPECT_EQ(LocalCache::GetString(LocalCache::Level, "d"), "d") << c.what;
        EXPECT_EQ(*Raw(LocalCache::Level), c.stored) << c.what << ": left as it was";
    }

    // SetString encrypts this properly, so the failure now lies in the JSON and no longer in the
    // cipher.
    LocalCache::SetString(LocalCache::TaskRecord, "[1, 2, oops");
    EXPECT_EQ(LocalCache::GetList<int>(LocalCache::TaskRecord, {9}), (std::vector<int>{9}));
    LocalCache::SetString(LocalCache::Intimacy, R"({"1": "not a number"})");
    EXPECT_EQ((LocalCache::GetDictionary<int, int>(LocalCache::Intimacy, {{1, 2}})), (std::map<int, int>{{1, 2}}));
    // One key that is not an integer makes the whole dictionary unusable. No default is given
    // here, so the result is empty.
    LocalCache::SetString(LocalCache::Intimacy, R"({"x": 1})");
    EXPECT_TRUE((LocalCache::GetDictionary<int, int>(LocalCache::Intimacy).empty()));
    EXPECT_EQ(LocalCache::GetString(LocalCache::Intimacy, ""), R"({"x": 1})");
}

TEST_F(LocalCacheTest, ADamagedValueIsReportedOnceHoweverOftenItIsRead)
{
    std::ostringstream log;
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(log);
    // Reduces each line to its bare message, leaving out time and level.
    sink->set_pattern("%v");
    spdlog::default_logger()->sinks().push_back(sink);
    // Counts the lines that contain the text; a line holding it twice still counts once.
    const auto lines = [&log](std::string_view text) {
        std::istringstream in(log.str());
        int n = 0;
        for (std::string line; std::getline(in, line);)
            n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    };

    // The wallet, the backend client and the views all read the diamonds at a start.
    SetRaw(LocalCache::Diamonds, "%%%not base64%%%");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(LocalCache::GetDouble(LocalCache::Diamonds, 7), 7);
    // The second kind of damage: the text decrypts, but its JSON is cut off in the middle.
    LocalCache::SetString(LocalCache::TodayRecord, "{\"3\":");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE((LocalCache::GetDictionary<int, int>(LocalCache::TodayRecord).empty()));
    // The third kind: good text whose number is too large for a double.
    LocalCache::SetString(LocalCache::Level, "1e999");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(LocalCache::GetDouble(LocalCache::Level, 2), 2);
    // Three reads of each key leave one line, and the message names the key in plain form, since
    // its hash would tell a reader of the log nothing.
    EXPECT_EQ(lines("\"Diamonds\" cannot be decrypted"), 1) << log.str();
    EXPECT_EQ(lines("\"TodayRecord\" is not the expected JSON"), 1) << log.str();
    EXPECT_EQ(lines("\"Level\" is not a number"), 1) << log.str();

    // Damaged anew, in another way: a new report.
    SetRaw(LocalCache::Diamonds, "AAAA");
    EXPECT_EQ(LocalCache::GetDouble(LocalCache::Diamonds, 7), 7);
    // Has to happen while the stream still exists, as the logger is shared and outlives this test.
    spdlog::default_logger()->sinks().pop_back();
    // Key and message are the same as before, but the saved text is not. The memory of what was
    // reported therefore cannot rest on the key alone.
    EXPECT_EQ(lines("\"Diamonds\" cannot be decrypted"), 2) << log.str();
}

TEST_F(LocalCacheTest, CollectionsRoundTrip)
{
    EXPECT_TRUE(LocalCache::GetList<int>(LocalCache::AssistantRecord).empty());
    LocalCache::SetList<int>(LocalCache::AssistantRecord, {3, 1, 2});
    EXPECT_EQ(LocalCache::GetString(LocalCache::AssistantRecord, ""), "[3,1,2]");
    EXPECT_EQ(LocalCache::GetList<int>(LocalCache::AssistantRecord), (std::vector<int>{3, 1, 2}));

    LocalCache::SetDictionary<int, std::int64_t>(LocalCache::SkillRecord, {{2, 1700000000123LL}, {10, 5}});
    // JSON keys are text and sort as such, so "10" comes before "2". Reading turns them back into
    // integers in number order. The first value needs more than 32 bits.
    EXPECT_EQ(LocalCache::GetString(LocalCache::SkillRecord, ""), R"({"10":5,"2":1700000000123})");
    EXPECT_EQ((LocalCache::GetDictionary<int, std::int64_t>(LocalCache::SkillRecord)),
              (std::map<int, std::int64_t>{{2, 1700000000123LL}, {10, 5}}));
    // A non-ASCII value has to survive both the JSON and the cipher as UTF-8.
    LocalCache::SetDictionary<int, std::string>(LocalCache::Skin, {{1, "红"}});
    EXPECT_EQ((LocalCache::GetDictionary<int, std::string>(LocalCache::Skin)), (std::map<int, std::string>{{1, "红"}}));
    const std::map<int, int> fallback{{4, 4}};
    EXPECT_EQ((LocalCache::GetDictionary<int, int>("missing", fallback)), fallback);
}

TEST_F(LocalCacheTest, WritesMakeTheInactiveCacheService)
{
    // Nothing has asked for the service in this application yet, so the change seen below starts
    // from none.
    EXPECT_TRUE(CacheService::IsDisposed());
    LocalCache::SetInt(LocalCache::GuideTrack, 1);
    auto* cache = CacheService::Instance();
    ASSERT_FALSE(CacheService::IsDisposed());
    EXPECT_FALSE(cache->IsCacheActived());
    // An inactive service holds no copy of the value, although the write does mark it as dirty.
    EXPECT_FALSE(cache->GetValue(LocalCache::GuideTrack));
    EXPECT_TRUE(cache->CacheDirty());
    app->SetFocused(false);
    // No frame runs in between, so the flag is cleared within the focus change itself, and that
    // even while the cache is inactive.
    EXPECT_FALSE(cache->CacheDirty()) << "cleared on the first loss of focus";
}
