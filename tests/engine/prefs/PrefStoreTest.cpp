#include "engine/prefs/PrefStore.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace engine {
namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

std::unique_ptr<PrefStore> OpenOrFail(const std::filesystem::path& file)
{
    std::string error;
    auto store = PrefStore::Open(file, error);
    EXPECT_NE(store, nullptr) << error;
    EXPECT_EQ(error, "");
    return store;
}

// Reads a value with a connection of its own, as the sqlite3 tool would.
std::optional<std::string> ReadDirectly(const std::filesystem::path& file, const std::string& key)
{
    sqlite3* db = nullptr;
    std::optional<std::string> value;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

TEST(PrefStoreTest, KeepsValuesAcrossAReopenInAPlainTable)
{
    TempFolder dir;
    const auto file = dir / "prefs.sqlite3";
    {
        auto store = OpenOrFail(file);
        store->SetString("name", "Zoë \"quoted\" 'single'");
        store->SetString("empty", "");
        store->SetInt("coins", -42);
        store->SetFloat("volume", 0.1f);
        store->SetString("gone", "x");
        store->Delete("gone");
        store->SetInt("coins", 43);   // overwrite
        EXPECT_TRUE(store->Has("empty"));
        EXPECT_FALSE(store->Has("gone"));
    }
    // Closing folds the log back, so the file stands alone.
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite3-wal") && std::filesystem::file_size(dir / "prefs.sqlite3-wal") > 0);
    EXPECT_EQ(ReadDirectly(file, "coins"), "43");
    EXPECT_EQ(ReadDirectly(file, "volume"), "0.1");

    auto store = OpenOrFail(file);
    EXPECT_EQ(store->GetString("name"), "Zoë \"quoted\" 'single'");
    EXPECT_EQ(store->Get("empty"), "");
    EXPECT_EQ(store->GetInt("coins"), 43);
    EXPECT_FLOAT_EQ(store->GetFloat("volume"), 0.1f);
    EXPECT_EQ(store->Get("gone"), std::nullopt);
    EXPECT_EQ(store->GetString("gone", "fallback"), "fallback");
    EXPECT_EQ(store->MovedAside(), "");
}

TEST(PrefStoreTest, NumberReadsFallBackOnMissingOrUnparsableValues)
{
    TempFolder dir;
    auto store = OpenOrFail(dir / "prefs.sqlite3");
    struct Case {
        std::optional<std::string> stored;
        int asInt;
        float asFloat;
    };
    const Case cases[] = {
        {std::nullopt, 7, 2.5f}, {"12", 12, 12.f},     {"-3", -3, -3.f},  {"1.5", 7, 1.5f},
        {"abc", 7, 2.5f},        {"", 7, 2.5f},         {" 4", 7, 2.5f},   {"4 ", 7, 2.5f},
        {"99999999999", 7, 1e11f}, {"1e3", 7, 1000.f}, {"0x10", 0 + 7, 2.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("<missing>"));
        if (c.stored)
            store->SetString("n", *c.stored);
        else
            store->Delete("n");
        EXPECT_EQ(store->GetInt("n", 7), c.asInt);
        EXPECT_FLOAT_EQ(store->GetFloat("n", 2.5f), c.asFloat);
    }
    store->SetFloat("f", -1234.5f);
    EXPECT_EQ(store->Get("f"), "-1234.5");
    store->SetInt("i", -2147483647 - 1);
    EXPECT_EQ(store->GetInt("i"), -2147483647 - 1);
}

// A child sets keys and reports each set that returned; it is killed at some point. Every reported
// set must be there when the store is opened again, whatever the child was doing when it died.
TEST(PrefStoreTest, KeepsEveryReturnedSetWhenTheProcessIsKilled)
{
    TempFolder dir;
    const auto file = dir / "prefs.sqlite3";
    const std::string padding(100, 'v');
    for (int killAfter : {1, 173, 1200, 4000}) {
        SCOPED_TRACE(killAfter);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            std::string error;
            auto store = PrefStore::Open(file, error);
            if (!store)
                _exit(3);
            for (int i = 0; i < 1000000; ++i) {
                store->SetString("k" + std::to_string(killAfter) + "-" + std::to_string(i), std::to_string(i) + padding);
                store->SetInt("counter" + std::to_string(killAfter), i);
                if (write(fds[1], &i, sizeof i) != sizeof i)
                    _exit(4);
            }
            _exit(0);
        }
        close(fds[1]);
        int last = -1, acked = 0, value = 0;
        while (read(fds[0], &value, sizeof value) == sizeof value) {
            last = value;
            if (++acked == killAfter)
                kill(pid, SIGKILL);
        }
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself, status " << status;
        ASSERT_GE(last, killAfter - 1);

        auto store = OpenOrFail(file);
        ASSERT_NE(store, nullptr);
        for (int i = 0; i <= last; ++i)
            ASSERT_EQ(store->Get("k" + std::to_string(killAfter) + "-" + std::to_string(i)), std::to_string(i) + padding)
                << "lost set " << i << " of " << last;
        // The counter was set after the last reported key, so it can be one ahead but never behind.
        const int counter = store->GetInt("counter" + std::to_string(killAfter), -1);
        EXPECT_GE(counter, last);
        EXPECT_LE(counter, last + 1);
    }
}

// "prefs.corrupt-20261224-100000.sqlite3"
bool IsAsideName(const std::string& name)
{
    const std::string pattern = "prefs.corrupt-########-######.sqlite3";
    if (name.size() != pattern.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (pattern[i] == '#' ? !std::isdigit(static_cast<unsigned char>(name[i])) : name[i] != pattern[i])
            return false;
    return true;
}

// Another program's database under the store's name.
void RunSql(const std::filesystem::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

struct Damage {
    const char* name;
    std::function<void(const std::filesystem::path&)> apply;
};

// A store with enough rows to span many pages, closed cleanly.
void MakeStore(const std::filesystem::path& file)
{
    auto store = OpenOrFail(file);
    for (int i = 0; i < 400; ++i)
        store->SetString("key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
}

TEST(PrefStoreTest, MovesADamagedFileAsideAndStartsFresh)
{
    const Damage damages[] = {
        {"not a database",
         [](const std::filesystem::path& file) {
             WriteFile(file, std::string(5000, 'x'));
             WriteFile(file.string() + "-wal", "a log that belongs to it");
         }},
        {"a damaged page",
         [](const std::filesystem::path& file) {
             MakeStore(file);
             // Page 2 is the root of the table: garbage there fails the integrity check.
             std::string bytes = ReadFile(file);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             std::fill(bytes.begin() + 4096, bytes.begin() + 2 * 4096, '\xA5');
             WriteFile(file, bytes);
         }},
        {"another program's database",
         [](const std::filesystem::path& file) { RunSql(file, "CREATE TABLE prefs (id INTEGER, blob BLOB)"); }},
        {"prefs as a view",
         [](const std::filesystem::path& file) {
             RunSql(file, "CREATE TABLE t (key TEXT PRIMARY KEY, value TEXT); INSERT INTO t VALUES ('key1', 'x');"
                          "CREATE VIEW prefs AS SELECT key, value FROM t");
         }},
        {"prefs without its primary key",
         [](const std::filesystem::path& file) {
             RunSql(file, "CREATE TABLE prefs (key TEXT, value TEXT); INSERT INTO prefs VALUES ('key1', 'x')");
         }},
        {"prefs keyed by the row id",
         [](const std::filesystem::path& file) {
             RunSql(file, "CREATE TABLE prefs (key INTEGER PRIMARY KEY, value TEXT)");
         }},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        TempFolder dir;
        const auto file = dir / "prefs.sqlite3";
        damage.apply(file);
        const std::string before = ReadFile(file);
        const bool hadWal = std::filesystem::exists(file.string() + "-wal");
        const std::string walBefore = hadWal ? ReadFile(file.string() + "-wal") : "";

        auto store = OpenOrFail(file);
        ASSERT_NE(store, nullptr);
        const auto aside = store->MovedAside();
        ASSERT_NE(aside, "");
        EXPECT_EQ(aside.parent_path(), dir.Path());
        EXPECT_TRUE(IsAsideName(aside.filename().string())) << aside;
        EXPECT_TRUE(ReadFile(aside) == before) << "content of the moved file changed";
        if (hadWal) {
            EXPECT_TRUE(ReadFile(aside.string() + "-wal") == walBefore) << "content of the moved log changed";
        }

        EXPECT_FALSE(store->Has("key1"));
        store->SetInt("fresh", 1);
        EXPECT_EQ(store->GetInt("fresh"), 1);
        store.reset();
        EXPECT_EQ(OpenOrFail(file)->MovedAside(), "");   // the fresh one is sound
    }
}

TEST(PrefStoreTest, GivesOneClearErrorWhenNothingCanBeOpened)
{
    TempFolder dir;
    WriteFile(dir / "a-file", "not a folder");
    std::filesystem::create_directory(dir / "a-folder");
    std::vector<std::filesystem::path> paths = {
        dir / "a-file" / "prefs.sqlite3",   // the folder is a file
        dir / "a-folder",                   // the file is a folder
        "/proc/self/parkfuse/prefs.sqlite3", // a folder nobody may create
    };
    if (geteuid() != 0) {
        // Permissions stop everyone but root.
        std::filesystem::create_directory(dir / "locked");
        std::filesystem::permissions(dir / "locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        paths.push_back(dir / "locked" / "prefs.sqlite3");
        MakeStore(dir / "readonly.sqlite3");
        std::filesystem::permissions(dir / "readonly.sqlite3", std::filesystem::perms::owner_read);
        paths.push_back(dir / "readonly.sqlite3");
    }
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_EQ(PrefStore::Open(path, error), nullptr);
        EXPECT_EQ(error.rfind("Cannot open the preference store " + path.string() + ": ", 0), 0u) << error;
        EXPECT_EQ(error.back(), '.');
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a-folder"));
    EXPECT_EQ(ReadFile(dir / "a-file"), "not a folder");
}

// Runs `body` in a child process, with `otherUser` as an ordinary user when the test runs as root
// (root reads every file whatever its mode), and returns the text `body` gives; "" when it could not run.
std::string InChild(bool otherUser, const std::function<std::string()>& body)
{
    int fds[2];
    if (pipe(fds) != 0)
        return "";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (otherUser && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        const std::string text = body();
        const bool written = write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        _exit(written ? 0 : 4);
    }
    close(fds[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "";
}

// A store that exists but cannot be read may be perfectly sound: it stays where it is, untouched.
TEST(PrefStoreTest, LeavesAFileItCannotReadWhereItIs)
{
    TempFolder dir;
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);   // the other user may move files here
    const auto file = dir / "prefs.sqlite3";
    MakeStore(file);
    const std::string before = ReadFile(file);
    std::filesystem::permissions(file, std::filesystem::perms::none);

    const std::string error = InChild(true, [&] {
        std::string message;
        auto store = PrefStore::Open(file, message);
        return store ? std::string("opened") : message;
    });
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(error, "Cannot open the preference store " + file.string() + ": it cannot be read (Permission denied).");
    EXPECT_TRUE(ReadFile(file) == before) << "the store changed";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"prefs.sqlite3"}) << "nothing moved aside";
    EXPECT_EQ(OpenOrFail(file)->GetString("key1"), std::string(200, 'b'));
}

// Statistics would put a process-wide lock around every allocation; they are off from the first store
// on. A child process, with SQLite stopped, shows what the first open of a fresh process does.
TEST(PrefStoreTest, TurnsSqlitesMemoryStatisticsOffBeforeTheFirstConnection)
{
    TempFolder dir;
    const std::string result = InChild(false, [&] {
        if (sqlite3_shutdown() != SQLITE_OK)
            return std::string("no shutdown");
        std::string error;
        auto store = PrefStore::Open(dir / "prefs.sqlite3", error);
        if (!store)
            return error;
        for (int i = 0; i < 100; ++i)
            store->SetString("key" + std::to_string(i), std::string(1000, 'x'));
        sqlite3_int64 current = -1, highest = -1;
        sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &highest, 0);
        return "memory used " + std::to_string(current) + ", highest " + std::to_string(highest);
    });
    EXPECT_EQ(result, "memory used 0, highest 0");
}

// Writing flat out, a background copy never catches up with the log, which then never starts again from
// its top (hundreds of megabytes in these seconds); it must still stay a few megabytes.
TEST(PrefStoreTest, BoundsTheLogUnderSustainedWriting)
{
    TempFolder dir;
    const auto file = dir / "prefs.sqlite3";
    const auto wal = dir / "prefs.sqlite3-wal";
    auto store = OpenOrFail(file);
    const std::string value(300, 'w');
    std::uintmax_t largest = 0;
    long writes = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < end) {
        for (int i = 0; i < 200; ++i, ++writes)
            store->SetString("key" + std::to_string(writes % 5000), value + std::to_string(writes));
        std::error_code ec;
        largest = std::max(largest, std::filesystem::file_size(wal, ec));
    }
    EXPECT_GT(writes, 2000);
    EXPECT_LE(largest, 10u * 1024 * 1024) << "after " << writes << " writes";
    EXPECT_EQ(store->GetString("key" + std::to_string((writes - 1) % 5000)), value + std::to_string(writes - 1));
}

// The game thread never checkpoints; the store's own thread copies the log over within ~100 ms and starts
// it again from its top, so that the log stays as small as one burst of writes.
// Frames in the write-ahead log: mxFrame of the wal-index header (offset 16, native order) in the
// shared-memory file. Read without a connection, so the test never races the checkpoint thread.
std::uint32_t LogFrames(const std::filesystem::path& file)
{
    std::ifstream shm(file.string() + "-shm", std::ios::binary);
    std::uint32_t frames = UINT32_MAX;
    shm.seekg(16);
    if (!shm.read(reinterpret_cast<char*>(&frames), sizeof frames))
        return UINT32_MAX;
    return frames;
}

TEST(PrefStoreTest, CheckpointsTheLogIntoTheFileWhileOpen)
{
    TempFolder dir;
    const auto file = dir / "prefs.sqlite3";
    const auto wal = dir / "prefs.sqlite3-wal";
    auto store = OpenOrFail(file);
    const auto waitFor = [](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return done();
    };
    const auto sizeBefore = std::filesystem::file_size(file);
    std::uintmax_t walAfterFirstBurst = 0;
    for (int burst = 0; burst < 4; ++burst) {
        SCOPED_TRACE(burst);
        for (int i = 0; i < 500; ++i)
            store->SetString("key" + std::to_string(burst) + "-" + std::to_string(i), std::string(100, 'z'));
        if (burst == 0) {
            walAfterFirstBurst = std::filesystem::file_size(wal);
            EXPECT_TRUE(waitFor([&] { return std::filesystem::file_size(file) > sizeBefore + 50000; }));
        }
        // Wait for a round to copy the burst and restart the log; a fixed pause flaked on a busy machine.
        EXPECT_TRUE(waitFor([&] { return LogFrames(file) <= 2; }));
    }
    EXPECT_LE(std::filesystem::file_size(wal), walAfterFirstBurst + walAfterFirstBurst / 2);
    EXPECT_GE(std::filesystem::file_size(file), sizeBefore + 200000);
    for (int burst = 0; burst < 4; ++burst)
        ASSERT_TRUE(store->Has("key" + std::to_string(burst) + "-499"));
}

TEST(PrefStoreTest, TakesSetsFromSeveralThreads)
{
    TempFolder dir;
    auto store = OpenOrFail(dir / "prefs.sqlite3");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&store, t] {
            for (int i = 0; i < 200; ++i) {
                store->SetInt("t" + std::to_string(t) + "-" + std::to_string(i), i);
                store->GetInt("t0-0");
            }
        });
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(store->GetInt("t" + std::to_string(t) + "-" + std::to_string(i), -1), i);
}

// How an action's scopes end, and what a second connection finds afterwards.
TEST(PrefStoreTest, ATransactionStoresItsKeysTogetherOrNotAtAll)
{
    struct Case {
        const char* name;
        bool innerCommits;
        bool outerCommits;
        bool stored;
    };
    const std::vector<Case> cases = {
        {"both commit", true, true, true},
        {"the outer scope is abandoned", true, false, false},
        {"a nested scope is abandoned", false, true, false},
        {"both are abandoned", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const auto file = dir / "prefs.sqlite3";
        auto store = OpenOrFail(file);
        store->SetString("coins", "100");
        const std::uint64_t before = store->Commits();
        bool committed = false;
        {
            PrefStore::Transaction action(*store);
            EXPECT_TRUE(store->InTransaction());
            store->SetString("coins", "40");
            {
                PrefStore::Transaction nested(*store);
                store->SetString("board", "car");
                store->Delete("coins-spare");
                if (c.innerCommits) {
                    EXPECT_TRUE(nested.Commit()) << "joined, still whole";
                }
            }
            store->SetString("records", "1");
            EXPECT_EQ(store->Get("board"), "car") << "the action reads its own writes";
            EXPECT_EQ(ReadDirectly(file, "coins"), "100") << "nobody else sees them before the commit";
            EXPECT_EQ(ReadDirectly(file, "board"), std::nullopt);
            if (c.outerCommits)
                committed = action.Commit();
        }
        EXPECT_FALSE(store->InTransaction());
        EXPECT_EQ(committed, c.stored);
        for (const auto& [key, value] : {std::pair{"coins", "40"}, std::pair{"board", "car"}, std::pair{"records", "1"}}) {
            EXPECT_EQ(ReadDirectly(file, key), c.stored ? std::optional<std::string>(value)
                                                       : (std::string(key) == "coins" ? std::optional<std::string>("100")
                                                                                      : std::nullopt))
                << key;
            EXPECT_EQ(store->Get(key), ReadDirectly(file, key)) << key;
        }
        EXPECT_EQ(store->Commits(), before + (c.stored ? 1 : 0)) << "one commit for the whole action";
        store->SetString("after", "1");
        EXPECT_EQ(ReadDirectly(file, "after"), "1") << "sets commit one by one again";
    }
}

TEST(PrefStoreTest, EntriesListEveryKeyInOrderAsTheCallingThreadSeesThem)
{
    TempFolder dir;
    auto store = OpenOrFail(dir / "prefs.sqlite3");
    EXPECT_TRUE(store->Entries().empty());
    store->SetString("b", "2");
    store->SetString("a", "1");
    store->SetString("c", "");
    using Entries = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(store->Entries(), (Entries{{"a", "1"}, {"b", "2"}, {"c", ""}}));
    {
        // Inside a transaction its own writes are listed; they go when it rolls back.
        PrefStore::Transaction action(*store);
        store->Delete("a");
        store->SetString("d", "4");
        EXPECT_EQ(store->Entries(), (Entries{{"b", "2"}, {"c", ""}, {"d", "4"}}));
    }
    EXPECT_EQ(store->Entries(), (Entries{{"a", "1"}, {"b", "2"}, {"c", ""}}));
}

TEST(PrefStoreTest, AfterCommitWaitsForTheOutermostCommitAndNeverRunsOnARollback)
{
    TempFolder dir;
    auto store = OpenOrFail(dir / "prefs.sqlite3");
    std::vector<std::string> ran;
    store->AfterCommit([&] { ran.push_back("outside"); });
    EXPECT_EQ(ran, std::vector<std::string>{"outside"}) << "no transaction: at once";
    {
        PrefStore::Transaction action(*store);
        store->SetString("k", "v");
        {
            PrefStore::Transaction nested(*store);
            store->AfterCommit([&] { ran.push_back("nested"); });
            nested.Commit();
        }
        store->AfterCommit([&] {
            ran.push_back("outer");
            EXPECT_FALSE(store->InTransaction());
        });
        EXPECT_EQ(ran.size(), 1u) << "nothing before the outermost commit";
        action.Commit();
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"outside", "nested", "outer"}));
    {
        PrefStore::Transaction action(*store);
        store->SetString("k", "w");
        store->AfterCommit([&] { ran.push_back("rolled back"); });
    }
    EXPECT_EQ(ran.size(), 3u);
    EXPECT_EQ(store->Get("k"), "v");

    const std::uint64_t before = store->Commits();
    PrefStore::Transaction empty(*store);
    EXPECT_TRUE(empty.Commit());
    EXPECT_EQ(store->Commits(), before) << "a transaction that wrote nothing commits nothing";
}

TEST(PrefStoreTest, AnotherThreadsWritesWaitForTheTransactionAndStayOutOfIt)
{
    TempFolder dir;
    auto store = OpenOrFail(dir / "prefs.sqlite3");
    std::thread other;
    {
        PrefStore::Transaction action(*store);
        store->SetString("mine", "1");
        other = std::thread([&store] {
            EXPECT_FALSE(store->InTransaction());
            store->SetString("theirs", "1");
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Abandoned: only this thread's writes go.
    }
    other.join();
    EXPECT_EQ(store->Get("mine"), std::nullopt);
    EXPECT_EQ(store->Get("theirs"), "1");
}

// A child process writes single sets and transactions and kills itself at one chosen commit: the
// reopened store holds exactly the commits before it (and, after, that one too).
TEST(PrefStoreTest, AKillPointStopsTheProcessJustBeforeOrAfterACommit)
{
    ASSERT_TRUE(KillPoint::Built()) << "the test build has kill points";
    struct Case {
        std::uint64_t commit;
        PrefStore::KillMoment moment;
        std::vector<std::string> kept;
    };
    using M = PrefStore::KillMoment;
    // Commits from the arming on: 1 "a"; 2 the transaction "b" and "c"; 3 "d".
    const std::vector<Case> cases = {
        {1, M::BeforeCommit, {}},
        {1, M::AfterCommit, {"a"}},
        {2, M::BeforeCommit, {"a"}},
        {2, M::AfterCommit, {"a", "b", "c"}},
        {3, M::BeforeCommit, {"a", "b", "c"}},
        {3, M::AfterCommit, {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.commit) + (c.moment == M::BeforeCommit ? " before" : " after"));
        TempFolder dir;
        const auto file = dir / "prefs.sqlite3";
        OpenOrFail(file)->SetString("setup", "1");
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::string error;
            auto store = PrefStore::Open(file, error);
            if (!store || !store->ArmKillPoint(c.commit, c.moment))
                _exit(3);
            store->SetString("a", "1");
            {
                PrefStore::Transaction action(*store);
                store->SetString("b", "1");
                store->SetString("c", "1");
                action.Commit();
            }
            store->SetString("d", "1");
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        auto store = OpenOrFail(file);
        std::vector<std::string> kept;
        for (const char* key : {"a", "b", "c", "d"})
            if (store->Has(key))
                kept.push_back(key);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(store->Get("setup"), "1");
    }
}

} // namespace
} // namespace engine
