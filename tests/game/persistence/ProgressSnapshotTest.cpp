/*
 * Tests saving the player's progress as text and putting it back. SetUp fills the store with three
 * progress entries and two that belong to the installation, and mDevice names the latter so that
 * Take and ApplyTo leave them alone. The path tested runs from Take through ToText and Parse to
 * ApplyTo, with a StoreTransaction around the last step deciding whether the change lasts. Parse
 * reports failure through an empty result and a reason for the player.
 */
#include "support/GameApp.h"

#include "engine/prefs/PrefStore.h"
#include "game/persistence/EncryptExt.h"
#include "game/persistence/EncryptHelper.h"
#include "game/persistence/LocalCache.h"
#include "game/persistence/ProgressSnapshot.h"
#include "game/persistence/StoreTransaction.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Vornhal;

namespace {

class ProgressSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // LocalCache stores hashed key names and encrypted values, while the direct Prefs calls
        // below store both as given. The fixture mixes the two because a snapshot has to carry
        // either kind.
        LocalCache::SetInt(LocalCache::Level, 7);
        LocalCache::SetString(LocalCache::Cars, R"({"0":{"level":3}})");
        app->Prefs().SetString("bgm_toggle", "0");
        app->Prefs().SetString("dy_userid", "this-install");
        LocalCache::SetString("DiamondOutbox", R"({"install":"x"})");
        // Names must be given as they are in the store: plain for the entry written through Prefs,
        // hashed for the one written through LocalCache.
        mDevice = {"dy_userid", EncryptHelper::GetHash("DiamondOutbox")};
    }

    game_testing::GameApp app;
    ProgressSnapshot::Keys mDevice;
};

} // namespace

TEST_F(ProgressSnapshotTest, TakesTheStoredProgressAsItIsWithoutTheInstallsOwnKeys)
{
    const auto snapshot = ProgressSnapshot::Take(app->Prefs(), mDevice, 1'800'000'000);
    EXPECT_EQ(snapshot.savedAt, 1'800'000'000);
    // Five entries were written and two of them are on the device list, which leaves three.
    EXPECT_EQ(snapshot.entries.size(), 3u);
    EXPECT_EQ(snapshot.entries.at(EncryptHelper::GetHash("Level")), EncryptHelper::Encrypt("7")) << "as stored";
    EXPECT_EQ(snapshot.entries.at("bgm_toggle"), "0");
    EXPECT_EQ(snapshot.entries.count("dy_userid"), 0u);
    EXPECT_EQ(snapshot.entries.count(EncryptHelper::GetHash("DiamondOutbox")), 0u);

    std::string why;
    const auto read = ProgressSnapshot::Parse(snapshot.ToText(), why);
    ASSERT_TRUE(read) << why;
    EXPECT_EQ(read->savedAt, snapshot.savedAt);
    EXPECT_EQ(read->entries, snapshot.entries);
}

TEST_F(ProgressSnapshotTest, RefusesWhatItCannotPutBack)
{
    const auto text = ProgressSnapshot::Take(app->Prefs(), mDevice, 5).ToText();
    // Starts from a valid save and changes one thing in a fresh copy, so a refusal can be put down
    // to that change alone.
    auto edit = [&text](const std::function<void(nlohmann::json&)>& change) {
        auto save = nlohmann::json::parse(text);
        change(save);
        return save.dump();
    };
    struct Case {
        const char* what;
        std::string text;
        const char* why;
    };
    // The reasons differ by kind: broken JSON or a wrong shape is unreadable, another format
    // number is a version matter, and a missing check counts as a foreign key.
    const std::vector<Case> cases = {
        {"garbage", "{\"format\":", "The save is not readable."},
        {"a later format", edit([](auto& s) { s["format"] = 2; }), "The save was made by another version of the game."},
        {"no check", edit([](auto& s) { s.erase("check"); }), "The save was made with another store key."},
        {"an entry that is no text", edit([](auto& s) { s["entries"]["x"] = 5; }), "The save is not readable."},
        {"no entries", edit([](auto& s) { s.erase("entries"); }), "The save is not readable."},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(ProgressSnapshot::Parse(c.text, why)) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
    }
    // Made under another cipher key: its values would read as garbage here.
    ASSERT_TRUE(EncryptHelper::Configure("ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ", EncryptHelper::DEFAULT_IV, EncryptExt::DEFAULT_ENCODE_KEY));
    // The check is made under the key configured at this moment, which ties the text to that key.
    const auto foreign = ProgressSnapshot::Take(app->Prefs(), mDevice, 5).ToText();
    // The usual key has to be back before Parse runs, since it compares against the current one.
    // The setting is also shared, so later tests depend on it.
    ASSERT_TRUE(EncryptHelper::Configure(EncryptHelper::DEFAULT_KEY, EncryptHelper::DEFAULT_IV, EncryptExt::DEFAULT_ENCODE_KEY));
    std::string why;
    EXPECT_FALSE(ProgressSnapshot::Parse(foreign, why));
    EXPECT_EQ(why, "The save was made with another store key.");
}

TEST_F(ProgressSnapshotTest, PutsTheProgressBackWholeInOneTransactionAndLeavesTheInstallsKeys)
{
    const auto saved = ProgressSnapshot::Take(app->Prefs(), mDevice, 5);
    // The progress here moves on: another level, a key the save does not have, a new account id.
    LocalCache::SetInt(LocalCache::Level, 9);
    LocalCache::SetInt(LocalCache::SignTimes, 3);
    app->Prefs().SetString("dy_userid", "still-this-install");
    // Copied before the restore is tried, to compare the whole store after the rollback.
    const auto before = app->Prefs().Entries();
    {
        // Reads inside the transaction already see the restored level 7. Leaving the scope without
        // Commit then returns the store to level 9 and the other later changes.
        StoreTransaction abandoned;
        saved.ApplyTo(app->Prefs(), mDevice);
        EXPECT_EQ(LocalCache::GetInt(LocalCache::Level, 1), 7);
    }
    EXPECT_EQ(app->Prefs().Entries(), before) << "a transaction that does not commit changes nothing";

    // Read before the transaction opens, so the check below proves that the whole restore costs
    // one commit, however many entries it touches.
    const std::uint64_t commits = app->Prefs().Commits();
    StoreTransaction restore;
    saved.ApplyTo(app->Prefs(), mDevice);
    ASSERT_TRUE(restore.Commit());
    EXPECT_EQ(app->Prefs().Commits(), commits + 1);
    EXPECT_EQ(LocalCache::GetInt(LocalCache::Level, 1), 7);
    EXPECT_EQ(LocalCache::GetInt(LocalCache::SignTimes, 0), 0) << "a key the save lacks is gone";
    EXPECT_EQ(LocalCache::GetString(LocalCache::Cars, ""), R"({"0":{"level":3}})");
    // The id keeps its present value, not the one from the time of saving, because device keys are
    // neither written nor removed.
    EXPECT_EQ(app->Prefs().GetString("dy_userid"), "still-this-install");
    EXPECT_EQ(LocalCache::GetString("DiamondOutbox", ""), R"({"install":"x"})");
    // A second snapshot equal to the first shows that nothing was lost, left over or encrypted
    // differently.
    EXPECT_EQ(ProgressSnapshot::Take(app->Prefs(), mDevice, 5).entries, saved.entries);
}
