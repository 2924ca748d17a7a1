#pragma once

#include "engine/prefs/KillPoint.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A persistent string-to-string map in an SQLite file (WAL). Every set is committed before it
// returns, so a kill at any moment keeps every set that returned; inside a Transaction the sets
// commit together when it does. Safe to call from any thread.
class PrefStore {
public:
    // Every set and delete on this thread while the scope lives is committed as one at Commit, or
    // not at all: a scope left without Commit, or a write that fails inside, rolls the whole
    // outermost transaction back. A scope opened inside another joins it; only the outermost
    // commits. Other threads' calls wait until the outermost scope ends.
    //
    //     PrefStore::Transaction action(store);
    //     store.SetString("price", "120");
    //     store.SetString("board", "...");
    //     if (!action.Commit()) { /* nothing of the two is stored */ }
    class Transaction {
    public:
        explicit Transaction(PrefStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        // True when the writes are stored (a nested scope: when the outer one is still whole).
        bool Commit();

    private:
        PrefStore* mStore;
        bool mOpen = true;
    };

    // Where a kill point strikes: just before its commit runs, or just after it is stored.
    using KillMoment = KillPoint::Moment;

    // Opens or creates. A corrupt file is moved aside (time stamp in its name) and a fresh store made;
    // returns nullptr and fills `error` (one clear sentence) when nothing can be opened.
    static std::unique_ptr<PrefStore> Open(const std::filesystem::path& file, std::string& error);
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    bool Has(std::string_view key) const;
    std::optional<std::string> Get(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    int GetInt(std::string_view key, int fallback = 0) const;       // missing or unparsable -> fallback
    float GetFloat(std::string_view key, float fallback = 0.f) const;
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);                   // "C" locale text
    void SetFloat(std::string_view key, float value);
    void Delete(std::string_view key);
    // Every entry, ordered by key: as they stand between commits (the calling thread's open
    // transaction included).
    std::vector<std::pair<std::string, std::string>> Entries() const;

    // True while a Transaction is open on the calling thread.
    bool InTransaction() const;
    // Runs `action` once what was written so far is stored: at once outside a transaction, after
    // the outermost commit inside one, never when it rolls back.
    void AfterCommit(std::function<void()> action);
    // Commits made since the store opened: autocommitted sets and deletes, and whole transactions.
    std::uint64_t Commits() const;
    // Test builds only: the process kills itself (SIGKILL) at the `commit`-th commit from now (0
    // disarms). False where the build has no kill points.
    bool ArmKillPoint(std::uint64_t commit, KillMoment moment);

    const std::filesystem::path& File() const;
    // Where a corrupt file was moved when this store was opened; empty when nothing was moved.
    const std::filesystem::path& MovedAside() const;

private:
    class Impl;
    explicit PrefStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> mImpl;
};

} // namespace engine
