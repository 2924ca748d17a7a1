/*
 * Keeps a queue of diamond changes that is written to the local cache after each modification. A
 * change enters through Add, is stamped by MarkSent and leaves through Delivered or Dropped. A
 * delivered change moves to a second list, held in memory only, until a balance reply with a high
 * enough mark covers it; Waiting sums both lists.
 */
#include "game/backend/DiamondOutbox.h"

#include "game/persistence/LocalCache.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace Vornhal {

void DiamondOutbox::Load()
{
    mChanges.clear();
    mUnreflected.clear();
    mNextSeq = 1;
    const std::string text = LocalCache::GetString(STORE_KEY, "");
    if (text.empty())
        return;
    const auto record = nlohmann::json::parse(text, nullptr, false);
    if (!record.is_object() || !record.contains("changes") || !record.at("changes").is_array()) {
        spdlog::error("Stored diamond changes cannot be read; none are sent");
        return;
    }
    mNextSeq = record.value("next", std::int64_t{1});
    for (const auto& entry : record.at("changes")) {
        if (!entry.is_object())
            continue;
        Change change;
        change.seq = entry.value("seq", std::int64_t{0});
        change.value = entry.value("value", 0.0);
        change.source = entry.value("source", std::string());
        change.sentAt = entry.value("sentAt", std::int64_t{0});
        // Repairs a counter that lags behind its entries: with `next` 3 and a stored change
        // numbered 7, the next number is 8, so no two changes share one.
        if (change.seq >= mNextSeq)
            mNextSeq = change.seq + 1;
        mChanges.push_back(std::move(change));
    }
}

void DiamondOutbox::Store() const
{
    nlohmann::json changes = nlohmann::json::array();
    for (const auto& change : mChanges)
        changes.push_back(
            {{"seq", change.seq}, {"value", change.value}, {"source", change.source}, {"sentAt", change.sentAt}});
    // The counter is stored along with the changes, so a restart with an empty queue does not hand
    // out used numbers again.
    LocalCache::SetString(STORE_KEY, nlohmann::json{{"next", mNextSeq}, {"changes", changes}}.dump());
}

const DiamondOutbox::Change& DiamondOutbox::Add(double value, std::string source)
{
    mChanges.push_back({mNextSeq++, value, std::move(source), 0});
    Store();
    return mChanges.back();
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
    if (Change* change = Find(seq); change != nullptr && change->sentAt != timestamp) {
        change->sentAt = timestamp;
        Store();
    }
}

void DiamondOutbox::Delivered(std::int64_t seq)
{
    for (auto it = mChanges.begin(); it != mChanges.end(); ++it)
        if (it->seq == seq) {
            // The value stays in Waiting under its confirmation index, so the sum does not move
            // here.
            mUnreflected.push_back({++mConfirmed, it->value});
            mChanges.erase(it);
            Store();
            return;
        }
}

void DiamondOutbox::Dropped(std::int64_t seq)
{
    for (auto it = mChanges.begin(); it != mChanges.end(); ++it)
        if (it->seq == seq) {
            // Not moved to mUnreflected: the server did not apply it, so its value leaves Waiting
            // at once.
            mChanges.erase(it);
            Store();
            return;
        }
}

bool DiamondOutbox::BalanceAnswered(std::int64_t mark)
{
    // A mark is the number of confirmations at the time of the query. A reply with mark 2 clears
    // entries 1 and 2 and keeps 3; a later reply with mark 1 is refused, one with mark 2 is still
    // taken.
    if (mark < mAnswered)
        return false;
    mAnswered = mark;
    while (!mUnreflected.empty() && mUnreflected.front().index <= mark)
        mUnreflected.pop_front();
    return true;
}

double DiamondOutbox::Waiting() const
{
    double sum = 0;
    for (const auto& change : mChanges)
        sum += change.value;
    for (const auto& confirmed : mUnreflected)
        sum += confirmed.value;
    return sum;
}

} // namespace Vornhal
