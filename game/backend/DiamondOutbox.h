#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace Vornhal {

// The diamond changes not yet confirmed by the backend, in order, kept in the local store so a
// kill never loses one. Each change carries an idempotency key: the install's id and a
// sequence number that is never used twice, so the backend counts it once however often and
// however stamped it arrives (two equal changes in one second are two keys). A change that may
// have reached the server keeps the time stamp of that send, so a resend soon after is the same
// signed query, which also a backend without keys counts once. Changes confirmed but not yet
// seen in a balance reply are kept (in memory) until a balance query sent after the
// confirmation answers, so the balance never dips between the two.
//
// Each change belongs to the account it was earned under and is sent for that account, also
// after the game has switched to another one (a recovery code): a change of the progress set
// aside never lands on the account restored. A change earned before the install had an account
// goes to the first account that logs in.
//
// Stored record: {"install": ID, "next": N, "changes": [{"seq", "value", "source", "sentAt",
// "key", "user"}]} ("user" only when known). A record without "install" or "key" (an older version's) still reads: it gets an
// install id, and its changes never sent get keys at once; one that was sent without a key keeps
// none until its signed query can no longer be repeated. An unreadable record starts afresh
// under a new install id, so no key of the lost one is ever used again.
class DiamondOutbox {
public:
    static constexpr std::string_view STORE_KEY = "DiamondOutbox";

    struct Change {
        std::int64_t seq = 0;
        double value = 0;     // negative: a spend
        std::string source;
        std::int64_t sentAt = 0; // envelope time stamp of a send that may have arrived; 0: none
        std::string key;         // empty: sent by an older version without one
        std::string user;        // the account it counts for; empty: not known yet
    };

    // Reads the stored changes (an unreadable record gives an empty outbox and one log line).
    void Load();
    // Appends a change with the next sequence number and its key, for `user` (empty: the
    // account not known yet), and stores the outbox.
    const Change& Add(double value, std::string source, std::string user = {});
    // The changes whose account is not known yet are `user`'s (stored).
    void Claim(const std::string& user);
    // A key of this install never handed out before, for another kind of request (stored).
    std::string NextKey();
    const std::string& InstallId() const { return mInstall; }

    const Change* Front() const { return mChanges.empty() ? nullptr : &mChanges.front(); }
    std::size_t Count() const { return mChanges.size(); }

    // The front change is being sent with this time stamp (0: it surely never arrived).
    void MarkSent(std::int64_t seq, std::int64_t timestamp);
    // Gives a change an older version sent without a key one now (stored); the key.
    std::string AssignKey(std::int64_t seq);
    // The server has applied the front change.
    void Delivered(std::int64_t seq);
    // The server refused the front change for good.
    void Dropped(std::int64_t seq);

    // To be read when a balance query is sent, and handed back with its reply: false when a
    // query sent later has answered already (the reply is older than what is shown).
    std::int64_t QueryMark() const { return mConfirmed; }
    bool BalanceAnswered(std::int64_t mark);

    // Diamonds not yet in `user`'s last balance from the server: its waiting changes, those of no
    // account yet, and its unreflected confirmations.
    double Waiting(std::string_view user = {}) const;

private:
    struct Confirmed {
        std::int64_t index = 0;
        double value = 0;
        std::string user;
    };
    void Store() const;
    Change* Find(std::int64_t seq);
    void Restart();

    std::deque<Change> mChanges;
    std::deque<Confirmed> mUnreflected;
    std::string mInstall;
    std::int64_t mNextSeq = 1;
    std::int64_t mConfirmed = 0;
    std::int64_t mAnswered = -1;
};

} // namespace Vornhal
