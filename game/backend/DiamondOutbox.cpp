/*
 * Keeps diamond changes in an ordered queue and writes all of it to the local store when a change
 * is added, marked or removed. A delivered change moves to a list held only in memory until a late
 * enough balance reply covers it, and the waiting sum counts both lists. Load has to run first,
 * because it sets the install id that the keys are made from. One counter numbers the changes and
 * the keys for other requests, and it is stored before a key is handed out.
 */
#include "game/backend/DiamondOutbox.h"

#include "engine/net/IdempotencyKey.h"
#include "game/data/FieldReader.h"
#include "game/persistence/LocalCache.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <cmath>

namespace Vornhal {

// Numbers may begin at 1 again because the new install id makes the keys different. The
// confirmation counters run on, so marks read earlier can still be compared.
void DiamondOutbox::Restart()
{
    mChanges.clear();
    mUnreflected.clear();
    mInstall = parkfuse::net::IdempotencyKey::NewInstallId();
    mNextSeq = 1;
}

void DiamondOutbox::Load()
{
    // Done before anything is read, so an early return leaves an empty outbox that already has an
    // install id.
    Restart();
    const std::string text = LocalCache::GetString(STORE_KEY, "");
    if (text.empty())
        return;
    const auto record = nlohmann::json::parse(text, nullptr, false);
    if (!record.is_object() || !record.contains("changes") || !record.at("changes").is_array()) {
        spdlog::error("Stored diamond changes cannot be read; none are sent");
        return;
    }
    std::vector<std::string> errors;
    FieldReader fields(record, std::string(STORE_KEY), errors);
    std::string install;
    fields.Get("install", install);
    fields.Get("next", mNextSeq);
    const bool older = !parkfuse::net::IdempotencyKey::IsInstallId(install);
    if (!older)
        mInstall = install;
    const auto& entries = record.at("changes");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // All entries share one error list, so growth of the list while this entry is read shows
        // that this entry is bad.
        const std::size_t before = errors.size();
        FieldReader entry(entries[i], fields.Context() + ".changes[" + std::to_string(i) + "]", errors);
        Change change;
        entry.Need("seq", change.seq);
        entry.Need("value", change.value);
        entry.Get("source", change.source);
        entry.Get("sentAt", change.sentAt);
        entry.Get("key", change.key);
        entry.Get("user", change.user);
        if (!entry.IsObject() || errors.size() != before || !std::isfinite(change.value))
            continue; // not sent: its numbers cannot be trusted
        if (!parkfuse::net::IdempotencyKey::IsWellFormed(change.key))
            change.key.clear();
        // Never sent: no server can have it, so it may take a key now.
        if (change.key.empty() && change.sentAt == 0)
            change.key = parkfuse::net::IdempotencyKey::Make(mInstall, change.seq);
        // The entries correct a counter that is absent or behind: an entry numbered 7 with a
        // stored counter of 5 makes the next number 8.
        if (change.seq >= mNextSeq)
            mNextSeq = change.seq + 1;
        mChanges.push_back(std::move(change));
    }
    LogDataErrors(errors);
    if (older)
        Store(); // the install id and the keys just given hold from now on
}

void DiamondOutbox::Store() const
{
    nlohmann::json changes = nlohmann::json::array();
    for (const auto& change : mChanges) {
        nlohmann::json entry = {{"seq", change.seq},
                                {"value", change.value},
                                {"source", change.source},
                                {"sentAt", change.sentAt},
                                {"key", change.key}};
        if (!change.user.empty())
            entry["user"] = change.user;
        changes.push_back(std::move(entry));
    }
    LocalCache::SetString(STORE_KEY,
                          nlohmann::json{{"install", mInstall}, {"next", mNextSeq}, {"changes", changes}}.dump());
}

const DiamondOutbox::Change& DiamondOutbox::Add(double value, std::string source, std::string user)
{
    const std::int64_t seq = mNextSeq++;
    mChanges.push_back(
        {seq, value, std::move(source), 0, parkfuse::net::IdempotencyKey::Make(mInstall, seq), std::move(user)});
    Store();
    // Not to be held across a removal: erasing from a deque can invalidate references to its other
    // elements.
    return mChanges.back();
}

void DiamondOutbox::Claim(const std::string& user)
{
    if (user.empty())
        return;
    bool claimed = false;
    for (auto& change : mChanges)
        if (change.user.empty()) {
            change.user = user;
            claimed = true;
        }
    if (claimed)
        Store();
}

std::string DiamondOutbox::NextKey()
{
    // The gap this leaves among the changes' numbers does no harm, since Find compares numbers and
    // the order comes from the queue.
    const std::int64_t seq = mNextSeq++;
    Store();
    return parkfuse::net::IdempotencyKey::Make(mInstall, seq);
}

std::string DiamondOutbox::AssignKey(std::int64_t seq)
{
    Change* change = Find(seq);
    if (change == nullptr)
        return {};
    // A change that has a key keeps it, so asking twice gives the same key.
    if (change->key.empty()) {
        // A number never handed out: no key of this install has been used with it.
        change->key = parkfuse::net::IdempotencyKey::Make(mInstall, mNextSeq++);
        Store();
    }
    return change->key;
}

DiamondOutbox::Change* DiamondOutbox::Find(std::int64_t seq)
{
    for (auto& change : mChanges)
        if (change.seq == seq)
            return &change;
    return nullptr;
}

void DiamondOutbox::MarkSent(std::int64_t seq, std::int64_t timestamp)
{
    // A resend with an unchanged stamp skips the write to the store.
    if (Change* change = Find(seq); change != nullptr && change->sentAt != timestamp) {
        change->sentAt = timestamp;
        Store();
    }
}

void DiamondOutbox::Delivered(std::int64_t seq)
{
    for (auto it = mChanges.begin(); it != mChanges.end(); ++it)
        if (it->seq == seq) {
            // The value passes from one list to the other, so Waiting gives the same sum before
            // and after the confirmation.
            mUnreflected.push_back({++mConfirmed, it->value, it->user});
            mChanges.erase(it);
            Store();
            return;
        }
}

void DiamondOutbox::Dropped(std::int64_t seq)
{
    // Unlike a delivery, this leaves no confirmation behind, so Waiting stops counting the change
    // at once.
    for (auto it = mChanges.begin(); it != mChanges.end(); ++it)
        if (it->seq == seq) {
            mChanges.erase(it);
            Store();
            return;
        }
}

bool DiamondOutbox::BalanceAnswered(std::int64_t mark)
{
    // Replies can come out of order. If the reply for mark 5 comes first, it clears confirmations
    // up to 5; a later reply for mark 3 then returns false and changes nothing.
    if (mark < mAnswered)
        return false;
    mAnswered = mark;
    // Indexes rise along the list, so the first one above the mark ends the search.
    while (!mUnreflected.empty() && mUnreflected.front().index <= mark)
        mUnreflected.pop_front();
    return true;
}

double DiamondOutbox::Waiting(std::string_view user) const
{
    // For account A, a waiting spend of -30, a change of +10 with no account and an unreflected +5
    // of A give -15; entries of account B add 0.
    double sum = 0;
    for (const auto& change : mChanges)
        sum += change.user.empty() || change.user == user ? change.value : 0;
    for (const auto& confirmed : mUnreflected)
        sum += confirmed.user.empty() || confirmed.user == user ? confirmed.value : 0;
    return sum;
}

} // namespace Vornhal
