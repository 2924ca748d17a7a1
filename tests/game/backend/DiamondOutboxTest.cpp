/*
 * Exercises the stored queue of diamond changes on their way to the backend. Adding a change gives
 * it a sequence number and a key, a confirmation or a drop takes it off the queue, and the waiting
 * sum covers what no balance reply includes yet. The queue lives in LocalCache, so a second outbox
 * that loads the same record stands for the game after a restart. Each test needs a running
 * GameApp first, and each outbox is loaded before it is used.
 */
#include "support/GameApp.h"

#include "engine/net/IdempotencyKey.h"
#include "game/backend/DiamondOutbox.h"
#include "game/persistence/LocalCache.h"

#include <gtest/gtest.h>

using namespace Vornhal;

TEST(DiamondOutboxTest, ChangesWaitInOrderAcrossARestartWithDistinctSequenceNumbers)
{
    game_testing::GameApp app;
    {
        // The scope ends without a save call, so Add and MarkSent must each have stored their own
        // change for the reload below to find it.
        DiamondOutbox outbox;
        outbox.Load();
        EXPECT_EQ(outbox.Add(10, "Add_Box_1").seq, 1);
        EXPECT_EQ(outbox.Add(10, "Add_Box_1").seq, 2) << "two equal changes are two changes";
        outbox.Add(-4, "Cost_Speedup");
        outbox.MarkSent(1, 1700000000);
        // 10 + 10 - 4 = 16: a change marked as sent still counts, since sending is not yet a
        // confirmation.
        EXPECT_DOUBLE_EQ(outbox.Waiting(), 16);
    }
    DiamondOutbox reloaded; // as after a kill
    reloaded.Load();
    ASSERT_EQ(reloaded.Count(), 3u);
    EXPECT_EQ(reloaded.Front()->seq, 1);
    EXPECT_EQ(reloaded.Front()->sentAt, 1700000000) << "a resend repeats the first send";
    EXPECT_EQ(reloaded.Front()->source, "Add_Box_1");
    // Both take a sequence number, not a position. With 1 and 3 gone only 2 is left, and the next
    // Add still gets 4, although 3 was the highest number and has been dropped.
    reloaded.Delivered(1);
    reloaded.Dropped(3);
    EXPECT_EQ(reloaded.Add(1, "x").seq, 4) << "numbers are never reused";
    DiamondOutbox again;
    again.Load();
    ASSERT_EQ(again.Count(), 2u);
    EXPECT_EQ(again.Front()->seq, 2);
}

TEST(DiamondOutboxTest, AConfirmedChangeCountsUntilABalanceQueriedAfterItAnswers)
{
    game_testing::GameApp app;
    DiamondOutbox outbox;
    outbox.Load();
    outbox.Add(10, "a");
    // A mark is taken when a balance query goes out, and the reply is reported with it. This one
    // predates the confirmation on the next line, so its balance may lack the 10.
    const auto before = outbox.QueryMark();
    outbox.Delivered(1);
    EXPECT_DOUBLE_EQ(outbox.Waiting(), 10) << "not yet in any balance reply";
    const auto after = outbox.QueryMark();
    // The order of the three replies matters. The early mark is accepted but leaves the 10
    // counted, the later one clears it, and the early one is then refused because a newer reply
    // has been taken.
    EXPECT_TRUE(outbox.BalanceAnswered(before));
    EXPECT_DOUBLE_EQ(outbox.Waiting(), 10) << "that query was sent before the confirmation";
    EXPECT_TRUE(outbox.BalanceAnswered(after));
    EXPECT_DOUBLE_EQ(outbox.Waiting(), 0);
    EXPECT_FALSE(outbox.BalanceAnswered(before)) << "an older reply arriving late is ignored";
}

TEST(DiamondOutboxTest, AnUnreadableRecordGivesAnEmptyOutbox)
{
    game_testing::GameApp app;
    LocalCache::SetString(DiamondOutbox::STORE_KEY, "[not an object");
    DiamondOutbox outbox;
    outbox.Load();
    EXPECT_EQ(outbox.Count(), 0u);
    EXPECT_EQ(outbox.Add(1, "x").seq, 1);
}

TEST(DiamondOutboxTest, EveryChangeHasAKeyOfItsOwnThatARestartKeeps)
{
    game_testing::GameApp app;
    std::string install;
    std::string first;
    {
        DiamondOutbox outbox;
        outbox.Load();
        install = outbox.InstallId();
        EXPECT_TRUE(parkfuse::net::IdempotencyKey::IsInstallId(install)) << install;
        first = outbox.Add(500, "Add_Upgrade_3").key;
        // A key is the install id, a dash and the sequence number.
        EXPECT_EQ(first, install + "-1");
        // NextKey uses up number 2 without queueing a change, which is why the reload finds two
        // changes while the next key ends in 4.
        EXPECT_EQ(outbox.NextKey(), install + "-2") << "a withdrawal draws from the same numbers";
        EXPECT_EQ(outbox.Add(500, "Add_Upgrade_3").key, install + "-3") << "an equal change, another key";
    }
    DiamondOutbox reloaded;
    reloaded.Load();
    EXPECT_EQ(reloaded.InstallId(), install);
    ASSERT_EQ(reloaded.Count(), 2u);
    EXPECT_EQ(reloaded.Front()->key, first);
    EXPECT_EQ(reloaded.Add(1, "x").key, install + "-4");

    DiamondOutbox other;
    LocalCache::SetString(DiamondOutbox::STORE_KEY, "");
    other.Load();
    EXPECT_NE(other.InstallId(), install) << "another install, another id";
}

// What an older version stored, and records that cannot be trusted, open without a crash, and no
// key is ever used twice.
TEST(DiamondOutboxTest, OlderAndDamagedRecordsOpenAndNeverReuseAKey)
{
    game_testing::GameApp app;
    {
        SCOPED_TRACE("an older version's record");
        // The record has neither an install id nor keys. Change 5 was sent, so it stays without a
        // key until AssignKey; change 7 was not and gets one from its own number on loading.
        LocalCache::SetString(DiamondOutbox::STORE_KEY,
                              R"({"next":8,"changes":[{"seq":5,"value":-20,"source":"Cost_Speedup","sentAt":1700000000},)"
                              R"({"seq":7,"value":500,"source":"Add_Upgrade_3","sentAt":0}]})");
        DiamondOutbox outbox;
        outbox.Load();
        const std::string install = outbox.InstallId();
        ASSERT_EQ(outbox.Count(), 2u);
        EXPECT_EQ(outbox.Front()->key, "") << "sent without a key: its query may still be repeated";
        EXPECT_EQ(outbox.Front()->sentAt, 1700000000);
        EXPECT_DOUBLE_EQ(outbox.Waiting(), 480);
        // The key takes the next free number, 8, not the change's own 5. The second call must not
        // draw another, and the Add further down therefore gets 9.
        EXPECT_EQ(outbox.AssignKey(5), install + "-8");
        EXPECT_EQ(outbox.AssignKey(5), install + "-8") << "once given, kept";
        DiamondOutbox reloaded;
        reloaded.Load();
        EXPECT_EQ(reloaded.InstallId(), install) << "the id given to the older record is stored";
        EXPECT_EQ(reloaded.Front()->key, install + "-8");
        reloaded.Delivered(5);
        EXPECT_EQ(reloaded.Front()->key, install + "-7") << "never sent: keyed at once";
        EXPECT_EQ(reloaded.Add(1, "x").key, install + "-9");
    }
    struct Damaged {
        const char* what;
        const char* text;
        // How many entries must survive loading.
        std::size_t kept;
    };
    const Damaged cases[] = {
        {"not an object", "[not an object", 0},
        {"fields of the wrong type",
         R"({"install":7,"next":"x","changes":[{"seq":"1","value":5},{"seq":2,"value":"many"},{"seq":3,"value":4,"key":9},)"
         R"({"seq":4,"value":3}]})",
         1},
        {"entries that are no objects", R"({"changes":[1,"two",null,{"seq":4,"value":2}]})", 1},
    };
    for (const Damaged& damaged : cases) {
        SCOPED_TRACE(damaged.what);
        LocalCache::SetString(DiamondOutbox::STORE_KEY, damaged.text);
        DiamondOutbox outbox;
        outbox.Load();
        EXPECT_EQ(outbox.Count(), damaged.kept);
        EXPECT_TRUE(parkfuse::net::IdempotencyKey::IsInstallId(outbox.InstallId()));
        // Front() is null for an empty queue, as in the first case. Where an entry survives, the
        // new key must differ from its key even though the record has no usable "next".
        const std::string front = outbox.Front() != nullptr ? outbox.Front()->key : std::string();
        const std::string added = outbox.Add(1, "x").key;
        EXPECT_TRUE(parkfuse::net::IdempotencyKey::IsWellFormed(added));
        EXPECT_NE(added, front);
    }
}

// A recovery code switches the game to another account: what the progress set aside earned is
// still sent for its own account and never counts in the other's balance.
TEST(DiamondOutboxTest, ChangesBelongToTheAccountTheyWereEarnedUnder)
{
    game_testing::GameApp app;
    {
        DiamondOutbox outbox;
        outbox.Load();
        outbox.Add(5, "Add_Box_1"); // before the install had an account
        // Gives every change that has no account yet to "fresh", here the 5. The 9 added later
        // without an account stays open.
        outbox.Claim("fresh");
        outbox.Add(7, "Add_Upgrade_2", "fresh");
        outbox.Add(9, "Add_Box_1"); // after a switch, before the next login
        EXPECT_EQ(outbox.Front()->user, "fresh");
        // 5 + 7 + 9 = 21. The change without an account counts for whichever account asks, so
        // "restored" sees the 9 as well.
        EXPECT_DOUBLE_EQ(outbox.Waiting("fresh"), 21);
        EXPECT_DOUBLE_EQ(outbox.Waiting("restored"), 9) << "only the change of no account yet";
    }
    DiamondOutbox reloaded;
    reloaded.Load();
    // Only the 9 is still unowned, so it alone passes to "restored" and stops counting for
    // "fresh".
    reloaded.Claim("restored");
    ASSERT_EQ(reloaded.Count(), 3u);
    EXPECT_EQ(reloaded.Front()->user, "fresh") << "kept across a restart";
    EXPECT_DOUBLE_EQ(reloaded.Waiting("restored"), 9);
    // The 5 leaves the queue but stays in its own account's sum until a balance reply covers it,
    // so "fresh" still has 5 + 7 = 12.
    reloaded.Delivered(1);
    EXPECT_DOUBLE_EQ(reloaded.Waiting("restored"), 9) << "a confirmation for another account is not its";
    EXPECT_DOUBLE_EQ(reloaded.Waiting("fresh"), 12);
    DiamondOutbox again;
    again.Load();
    EXPECT_EQ(again.Front()->user, "fresh");
    again.Delivered(2);
    EXPECT_EQ(again.Front()->user, "restored");
}
