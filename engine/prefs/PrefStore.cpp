#include "engine/prefs/PrefStore.h"

#include "engine/prefs/WalCheckpointer.h"
#include "engine/util/NumberText.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <system_error>
#include <thread>

namespace engine {

namespace {

enum class OpenOutcome { Opened, Corrupt, Failed };

bool IsCorruption(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// "prefs.sqlite3" -> "prefs.corrupt-20261224-100000.sqlite3" (a number is added if that is taken), so
// that the moved file keeps its extension and its -wal/-shm partners still pair with it.
std::filesystem::path AsideName(const std::filesystem::path& file)
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string base = file.stem().string() + ".corrupt-" + stamp;
    const std::string ext = file.extension().string();
    std::filesystem::path target = file.parent_path() / (base + ext);
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(target, ec); ++n)
        target = file.parent_path() / (base + "-" + std::to_string(n) + ext);
    return target;
}

// quick_check lists every fault, one a line, after a "*** in database main ***" heading.
std::string FirstFault(const std::string& report)
{
    std::size_t start = 0;
    while (report.compare(start, 3, "***") == 0 && report.find('\n', start) != std::string::npos)
        start = report.find('\n', start) + 1;
    return report.substr(start, report.find('\n', start) - start);
}

enum class HeaderCheck { Database, Foreign, Unreadable };

// An empty or missing file is fine (SQLite makes a fresh database); anything else must start so.
// A file that cannot be read proves nothing: `cause` then tells why.
HeaderCheck CheckHeader(const std::filesystem::path& file, std::string& cause)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return HeaderCheck::Database;
        cause = std::strerror(errno);
        return HeaderCheck::Unreadable;
    }
    static constexpr char kHeader[] = "SQLite format 3";   // with its terminating zero: 16 bytes
    char head[sizeof kHeader] = {};
    std::size_t got = 0;
    while (got < sizeof head) {
        const ssize_t n = ::read(fd, head + got, sizeof head - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            cause = std::strerror(errno);
            ::close(fd);
            return HeaderCheck::Unreadable;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got == 0 || (got == sizeof head && std::equal(head, head + sizeof head, kHeader)))
        return HeaderCheck::Database;
    return HeaderCheck::Foreign;
}

// Memory statistics take a lock around every allocation in the process and nothing reads them.
// They can be turned off only before SQLite starts; once it has, the call does nothing.
void ConfigureSqlite()
{
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    sqlite3_initialize();
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix)
{
    return std::filesystem::path(file.string() + suffix);
}

} // namespace

class PrefStore::Impl {
public:
    ~Impl()
    {
        // The checkpointer's last round runs while this connection is still open but idle.
        mCheckpointer.reset();
        for (sqlite3_stmt* stmt : {mGet, mAll, mPut, mDelete, mBegin, mCommit, mRollback})
            sqlite3_finalize(stmt);
        sqlite3_close(mDb);
    }

    OpenOutcome TryOpen(std::string& message)
    {
        // Judge a foreign file before SQLite touches it: on closing, SQLite may drop a -wal it cannot use.
        // Only a file that was read counts as foreign; one that cannot be read is left alone.
        std::string cause;
        switch (CheckHeader(mFile, cause)) {
        case HeaderCheck::Database:
            break;
        case HeaderCheck::Foreign:
            message = "it is not a database";
            return OpenOutcome::Corrupt;
        case HeaderCheck::Unreadable:
            message = "it cannot be read (" + cause + ")";
            return OpenOutcome::Failed;
        }
        const int rc = sqlite3_open_v2(mFile.c_str(), &mDb,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK)
            return Fail(rc, message);
        sqlite3_extended_result_codes(mDb, 1);
        if (sqlite3_db_readonly(mDb, "main") == 1) {
            message = "the file is read-only";
            return OpenOutcome::Failed;
        }
        sqlite3_busy_handler(mDb, &Impl::WaitWhileBusy, nullptr);

        // Checks first, so that a file that turns out damaged or foreign is moved aside unchanged.
        std::string check;
        if (int qrc = QueryText("PRAGMA quick_check", check); qrc != SQLITE_OK)
            return Fail(qrc, message);
        if (check != "ok") {
            message = "its integrity check failed (" + FirstFault(check) + ")";
            return OpenOutcome::Corrupt;
        }
        if (std::string layout; !PrefsTableFits(layout)) {
            if (layout.empty())
                return Fail(sqlite3_errcode(mDb), message);
            // A database of some other shape under our name: keep it, but not here.
            message = "its table has an unexpected layout (" + layout + ")";
            return OpenOutcome::Corrupt;
        }

        std::string mode;
        if (int qrc = QueryText("PRAGMA journal_mode=WAL", mode); qrc != SQLITE_OK)
            return Fail(qrc, message);
        if (mode != "wal") {
            message = "it cannot be switched to write-ahead logging";
            return OpenOutcome::Failed;
        }
        // NORMAL keeps every commit across a crash of the program; checkpoints run on their own thread.
        const std::string setup = "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0; PRAGMA journal_size_limit="
            + std::to_string(WalCheckpointer::kLogSizeLimit) + ";"
                            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT)";
        if (int erc = sqlite3_exec(mDb, setup.c_str(), nullptr, nullptr, nullptr); erc != SQLITE_OK)
            return Fail(erc, message);
        for (auto [sql, stmt] : {std::pair{"SELECT value FROM prefs WHERE key = ?1", &mGet},
                                 std::pair{"SELECT key, value FROM prefs ORDER BY key", &mAll},
                                 std::pair{"INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                                           "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                                           &mPut},
                                 std::pair{"DELETE FROM prefs WHERE key = ?1", &mDelete},
                                 // IMMEDIATE: the write lock up front, where the busy handler waits for
                                 // it; a deferred one would fail on its first write instead.
                                 std::pair{"BEGIN IMMEDIATE", &mBegin}, std::pair{"COMMIT", &mCommit},
                                 std::pair{"ROLLBACK", &mRollback}})
            if (int prc = sqlite3_prepare_v3(mDb, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr); prc != SQLITE_OK)
                return Fail(prc, message);
        mCheckpointer = std::make_unique<WalCheckpointer>(mFile);
        sqlite3_wal_hook(mDb, &Impl::AfterCommit, this);
        return OpenOutcome::Opened;
    }

    std::optional<std::string> Get(std::string_view key)
    {
        std::lock_guard lock(mMutex);
        BindText(mGet, 1, key);
        std::optional<std::string> value;
        const int rc = sqlite3_step(mGet);
        if (rc == SQLITE_ROW) {
            value = ColumnText(mGet, 0);
        } else if (rc != SQLITE_DONE) {
            spdlog::error("Preference store: cannot read \"{}\": {}", std::string(key), sqlite3_errmsg(mDb));
        }
        Reset(mGet);
        return value;
    }

    std::vector<std::pair<std::string, std::string>> All()
    {
        std::lock_guard lock(mMutex);
        std::vector<std::pair<std::string, std::string>> entries;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(mAll)) == SQLITE_ROW)
            entries.emplace_back(ColumnText(mAll, 0), ColumnText(mAll, 1));
        if (rc != SQLITE_DONE)
            spdlog::error("Preference store: cannot read its entries: {}", sqlite3_errmsg(mDb));
        Reset(mAll);
        return entries;
    }

    void Put(std::string_view key, std::string_view value)
    {
        std::lock_guard lock(mMutex);
        if (!Writable("store", key))
            return;
        BindText(mPut, 1, key);
        BindText(mPut, 2, value);
        Run(mPut, "store", key);
    }

    void Delete(std::string_view key)
    {
        std::lock_guard lock(mMutex);
        if (!Writable("delete", key))
            return;
        BindText(mDelete, 1, key);
        Run(mDelete, "delete", key);
    }

    // A scope starts: the lock stays held by this thread until the scope ends.
    void Begin()
    {
        mMutex.lock();
        if (mDepth++ > 0)
            return;
        mOwner = std::this_thread::get_id();
        mFailed = sqlite3_step(mBegin) != SQLITE_DONE;
        if (mFailed)
            spdlog::error("Preference store: cannot begin a transaction: {}; its writes are not stored",
                          sqlite3_errmsg(mDb));
        sqlite3_reset(mBegin);
    }

    // A scope ends, committed or abandoned; true when its writes are (or, nested, may still be) stored.
    bool End(bool commit)
    {
        if (mDepth > 1) {
            --mDepth;
            mFailed = mFailed || !commit;
            const bool whole = !mFailed;
            mMutex.unlock();
            return whole;
        }
        bool stored = false;
        const bool wrote = mWrote;
        if (commit && !mFailed) {
            // A transaction that wrote nothing commits nothing: no kill point, no count.
            if (wrote)
                mKillPoint.BeforeCommit();
            stored = sqlite3_step(mCommit) == SQLITE_DONE;
            sqlite3_reset(mCommit);
            if (!stored)
                spdlog::error("Preference store: cannot commit a transaction: {}; none of its writes are stored",
                              sqlite3_errmsg(mDb));
        }
        // Some failures end the transaction inside SQLite already; then there is nothing to roll back.
        if (!stored && sqlite3_get_autocommit(mDb) == 0) {
            sqlite3_step(mRollback);
            sqlite3_reset(mRollback);
        }
        std::vector<std::function<void()>> after;
        after.swap(mAfterCommit);
        mDepth = 0;
        mFailed = false;
        mWrote = false;
        mOwner = std::thread::id();
        if (stored && wrote)
            Committed();
        mMutex.unlock();
        if (stored)
            for (auto& action : after)
                action();
        return stored;
    }

    bool InTransaction() const
    {
        // Only the owner reads a match, and only it changes the owner while it holds the lock.
        return mOwner.load() == std::this_thread::get_id();
    }

    void WhenStored(std::function<void()> action)
    {
        {
            std::lock_guard lock(mMutex);
            if (mDepth > 0) {
                mAfterCommit.push_back(std::move(action));
                return;
            }
        }
        action();
    }

    std::uint64_t Commits()
    {
        std::lock_guard lock(mMutex);
        return mKillPoint.Commits();
    }

    bool ArmKillPoint(std::uint64_t commit, KillPoint::Moment moment)
    {
        std::lock_guard lock(mMutex);
        return mKillPoint.Arm(commit, moment);
    }

    std::filesystem::path mFile;
    std::filesystem::path mMovedAside;

private:
    // The checkpoint thread holds the write lock for about a millisecond now and then, another process
    // (a second game window) perhaps longer. SQLite's own time-out sleeps a millisecond or more a try;
    // short naps first keep a collision far below a frame. Gives up after about two seconds.
    static int WaitWhileBusy(void*, int tries)
    {
        constexpr int kShortTries = 200;   // 200 x 50 us = 10 ms
        if (tries < kShortTries) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            return 1;
        }
        if (tries - kShortTries >= 2000)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 1;
    }

    // The checkpoint thread keeps the log short, but under writing so steady that its copies never
    // catch up the log never restarts; past the bound this thread completes a copy, waiting for a round
    // in progress (SQLite would refuse a second checkpoint rather than wait), so the log never passes
    // a few megabytes. Its copies leave little to do: the cost is mostly two syncs.
    static int AfterCommit(void* self, sqlite3* db, const char*, int frames)
    {
        auto* impl = static_cast<Impl*>(self);
        if (frames < WalCheckpointer::kMaxLogFrames)
            return SQLITE_OK;
        std::unique_lock<std::mutex> hold;
        if (impl->mCheckpointer)
            hold = impl->mCheckpointer->HoldRounds();
        // BUSY: another process is checkpointing or reading; the next commit tries again.
        const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY)
            spdlog::warn("Preference store: cannot shorten its log: {}", sqlite3_errmsg(db));
        return SQLITE_OK;
    }

    // False with `layout` naming the mismatch when "prefs" is not a table keyed by text; false with
    // `layout` empty when the schema could not be read.
    bool PrefsTableFits(std::string& layout)
    {
        std::string type;
        if (QueryText("SELECT type FROM sqlite_master WHERE name = 'prefs'", type) != SQLITE_OK)
            return false;
        if (type.empty())
            return true;   // a fresh store: the table is made below
        if (type != "table") {
            layout = "prefs is a " + type;
            return false;
        }
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(mDb, "SELECT name, type, pk FROM pragma_table_info('prefs')", -1, &stmt, nullptr)
            != SQLITE_OK)
            return false;
        bool keyed = false, hasValue = false;
        int keys = 0;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            const auto* declared = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            const int pk = sqlite3_column_int(stmt, 2);
            const std::string column = name ? name : "";
            keys += pk > 0 ? 1 : 0;
            // An INTEGER PRIMARY KEY is the row id and refuses text keys.
            if (column == "key" && pk == 1 && !(declared && sqlite3_stricmp(declared, "INTEGER") == 0))
                keyed = true;
            if (column == "value")
                hasValue = true;
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            return false;
        if (!keyed || keys != 1)
            layout = "no text primary key \"key\"";
        else if (!hasValue)
            layout = "no column \"value\"";
        return layout.empty();
    }

    OpenOutcome Fail(int rc, std::string& message)
    {
        message = mDb ? sqlite3_errmsg(mDb) : sqlite3_errstr(rc);
        return IsCorruption(rc) ? OpenOutcome::Corrupt : OpenOutcome::Failed;
    }

    // The first column of the first row, if any; SQLITE_OK when the statement ran.
    int QueryText(const char* sql, std::string& out)
    {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(mDb, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                out = text ? text : "";
            }
            if (rc == SQLITE_ROW || rc == SQLITE_DONE)
                rc = SQLITE_OK;
        }
        sqlite3_finalize(stmt);
        return rc;
    }

    static void BindText(sqlite3_stmt* stmt, int index, std::string_view text)
    {
        // STATIC is safe: every statement is reset and unbound before the call returns.
        sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }

    static std::string ColumnText(sqlite3_stmt* stmt, int column)
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
    }

    static void Reset(sqlite3_stmt* stmt)
    {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }

    // Inside a transaction that cannot be stored any more (it did not begin, or a write failed) a
    // write would only be rolled back, or without a begun transaction commit on its own.
    bool Writable(const char* what, std::string_view key)
    {
        if (mDepth == 0 || !mFailed)
            return true;
        spdlog::error("Preference store: \"{}\" is not {}d: its transaction has failed", std::string(key), what);
        return false;
    }

    // One statement: in autocommit mode committed (in the WAL) when step returns DONE; inside a
    // transaction a failure spoils the whole of it.
    void Run(sqlite3_stmt* stmt, const char* what, std::string_view key)
    {
        const bool own = mDepth == 0;
        if (own)
            mKillPoint.BeforeCommit();
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE)
            spdlog::error("Preference store: cannot {} \"{}\": {}", what, std::string(key), sqlite3_errmsg(mDb));
        Reset(stmt);
        if (rc != SQLITE_DONE)
            mFailed = mFailed || !own;
        else if (own)
            Committed();
        else
            mWrote = true;
    }

    void Committed()
    {
        if (mCheckpointer)
            mCheckpointer->NoteWrite();
        mKillPoint.Committed();
    }

    sqlite3* mDb = nullptr;
    sqlite3_stmt* mGet = nullptr;
    sqlite3_stmt* mAll = nullptr;
    sqlite3_stmt* mPut = nullptr;
    sqlite3_stmt* mDelete = nullptr;
    sqlite3_stmt* mBegin = nullptr;
    sqlite3_stmt* mCommit = nullptr;
    sqlite3_stmt* mRollback = nullptr;
    // Recursive: the thread that holds a transaction's lock calls in again for its writes.
    std::recursive_mutex mMutex;
    int mDepth = 0;          // open scopes of the transaction
    bool mFailed = false;    // the transaction will roll back
    bool mWrote = false;     // the transaction has written something
    std::atomic<std::thread::id> mOwner{};
    std::vector<std::function<void()>> mAfterCommit;
    KillPoint mKillPoint;
    std::unique_ptr<WalCheckpointer> mCheckpointer;
};

std::unique_ptr<PrefStore> PrefStore::Open(const std::filesystem::path& file, std::string& error)
{
    const std::string failure = "Cannot open the preference store " + file.string() + ": ";
    std::error_code ec;
    if (file.has_parent_path() && !std::filesystem::is_directory(file.parent_path(), ec)) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            error = failure + "cannot create its folder (" + ec.message() + ").";
            return nullptr;
        }
    }

    ConfigureSqlite();
    auto impl = std::make_unique<Impl>();
    impl->mFile = file;
    std::string message;
    OpenOutcome outcome = impl->TryOpen(message);
    if (outcome == OpenOutcome::Corrupt) {
        const std::filesystem::path aside = AsideName(file);
        impl.reset();   // close before moving the files
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const auto from = WithSuffix(file, suffix);
            if (!std::filesystem::exists(from, ec))
                continue;
            std::filesystem::rename(from, WithSuffix(aside, suffix), ec);
            if (ec) {
                error = failure + "it is damaged (" + message + ") and cannot be moved aside (" + ec.message() + ").";
                return nullptr;
            }
        }
        spdlog::warn("Preference store {} was damaged ({}); moved it to {} and started a fresh one.", file.string(),
                     message, aside.string());
        impl = std::make_unique<Impl>();
        impl->mFile = file;
        impl->mMovedAside = aside;
        outcome = impl->TryOpen(message);
    }
    if (outcome != OpenOutcome::Opened) {
        error = failure + message + ".";
        return nullptr;
    }
    return std::unique_ptr<PrefStore>(new PrefStore(std::move(impl)));
}

PrefStore::PrefStore(std::unique_ptr<Impl> impl)
    : mImpl(std::move(impl))
{
}

PrefStore::~PrefStore() = default;

bool PrefStore::Has(std::string_view key) const
{
    return mImpl->Get(key).has_value();
}

std::optional<std::string> PrefStore::Get(std::string_view key) const
{
    return mImpl->Get(key);
}

std::string PrefStore::GetString(std::string_view key, std::string_view fallback) const
{
    auto value = mImpl->Get(key);
    return value ? std::move(*value) : std::string(fallback);
}

int PrefStore::GetInt(std::string_view key, int fallback) const
{
    return ParseNumber<int>(mImpl->Get(key).value_or("")).value_or(fallback);
}

float PrefStore::GetFloat(std::string_view key, float fallback) const
{
    return ParseNumber<float>(mImpl->Get(key).value_or("")).value_or(fallback);
}

void PrefStore::SetString(std::string_view key, std::string_view value)
{
    mImpl->Put(key, value);
}

void PrefStore::SetInt(std::string_view key, int value)
{
    mImpl->Put(key, FormatNumber(value));
}

void PrefStore::SetFloat(std::string_view key, float value)
{
    mImpl->Put(key, FormatNumber(value));
}

void PrefStore::Delete(std::string_view key)
{
    mImpl->Delete(key);
}

std::vector<std::pair<std::string, std::string>> PrefStore::Entries() const
{
    return mImpl->All();
}

bool PrefStore::InTransaction() const
{
    return mImpl->InTransaction();
}

void PrefStore::AfterCommit(std::function<void()> action)
{
    mImpl->WhenStored(std::move(action));
}

std::uint64_t PrefStore::Commits() const
{
    return mImpl->Commits();
}

bool PrefStore::ArmKillPoint(std::uint64_t commit, KillMoment moment)
{
    return mImpl->ArmKillPoint(commit, moment);
}

PrefStore::Transaction::Transaction(PrefStore& store)
    : mStore(&store)
{
    mStore->mImpl->Begin();
}

PrefStore::Transaction::~Transaction()
{
    if (mOpen)
        mStore->mImpl->End(false);
}

bool PrefStore::Transaction::Commit()
{
    if (!mOpen) {
        spdlog::error("Preference store: a transaction was committed twice");
        return false;
    }
    mOpen = false;
    return mStore->mImpl->End(true);
}

const std::filesystem::path& PrefStore::File() const
{
    return mImpl->mFile;
}

const std::filesystem::path& PrefStore::MovedAside() const
{
    return mImpl->mMovedAside;
}

} // namespace engine
