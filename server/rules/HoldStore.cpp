/*
 * Records which accounts broke a rule and carries out operators' decisions on them. Record adds to
 * the evidence in rule_breaks and marks the account in account_holds, and Holds reads that mark;
 * both work on the caller's connection. The query methods and Decide acquire their own, and Decide
 * puts the state, the black list and the callback in one transaction. A new break reopens a
 * cleared account, while a blocked one stays blocked until a decision clears it.
 */
#include "server/rules/HoldStore.h"

#include "server/db/Database.h"
#include "server/db/Transaction.h"

namespace parkfuse::server {
namespace {

// ReadHolds takes these columns by position, so a change to their order needs the same change
// there.
constexpr const char* kSelectHold = "SELECT user_id, state, held_at, decided_at, breaks FROM account_holds";

HoldStore::State StateNamed(const std::string& name)
{
    if (name == "held") {
        return HoldStore::State::Held;
    }
    if (name == "cleared") {
        return HoldStore::State::Cleared;
    }
    // Any other text reads as None, for which Holds answers false and Decide finds nothing to
    // apply.
    return name == "blocked" ? HoldStore::State::Blocked : HoldStore::State::None;
}

std::vector<HoldStore::Hold> ReadHolds(Statement& row)
{
    std::vector<HoldStore::Hold> holds;
    while (row.Step()) {
        holds.push_back({row.Text(0), StateNamed(row.Text(1)), row.Int(2), row.Int(3), row.Int(4)});
    }
    return holds;
}

} // namespace

// The names of the three stored states must stay the texts StateNamed reads, because Decide
// compares the state column with what this returns.
std::string_view HoldStore::NameOf(State state)
{
    switch (state) {
    case State::Held:
        return "held";
    case State::Cleared:
        return "cleared";
    case State::Blocked:
        return "blocked";
    case State::None:
        break;
    }
    return "none";
}

void HoldStore::Record(Connection& connection, std::string_view userId, const std::vector<RuleBreak>& breaks,
    int64_t now)
{
    if (breaks.empty()) {
        return;
    }
    for (const auto& broken : breaks) {
        // Claims add up while allowed and detail are overwritten. Claims of 3000 and 5000 against
        // an allowed 1000 leave count 2, claimed 8000 and allowed 1000.
        connection
            .Prepare("INSERT INTO rule_breaks(user_id, rule, source, count, claimed, allowed, first_at, last_at, detail)"
                     " VALUES(?1, ?2, ?3, 1, ?4, ?5, ?6, ?6, ?7) ON CONFLICT(user_id, rule, source) DO UPDATE SET"
                     " count = rule_breaks.count + 1, claimed = rule_breaks.claimed + ?4, allowed = ?5, last_at = ?6,"
                     " detail = ?7")
            .Bind(1, userId)
            .Bind(2, RuleName(broken.rule))
            .Bind(3, broken.source)
            .Bind(4, broken.claimed)
            .Bind(5, broken.allowed)
            .Bind(6, now)
            .Bind(7, broken.detail)
            .Run();
    }
    // One call adds 1 to breaks however many rules it lists: a change that broke two rules leaves
    // two rows of evidence but counts once. A cleared account returns to held with decided_at back
    // at 0; a blocked one keeps its state and decision time, though its held_at still moves on.
    connection
        .Prepare("INSERT INTO account_holds(user_id, state, held_at, decided_at, breaks) VALUES(?1, 'held', ?2, 0, 1)"
                 " ON CONFLICT(user_id) DO UPDATE SET held_at = ?2, breaks = account_holds.breaks + 1,"
                 " state = CASE WHEN account_holds.state = 'blocked' THEN 'blocked' ELSE 'held' END,"
                 " decided_at = CASE WHEN account_holds.state = 'blocked' THEN account_holds.decided_at ELSE 0 END")
        .Bind(1, userId)
        .Bind(2, now)
        .Run();
}

bool HoldStore::Holds(Connection& connection, std::string_view userId)
{
    auto row = connection.Prepare("SELECT state FROM account_holds WHERE user_id = ?");
    row.Bind(1, userId);
    if (!row.Step()) {
        return false;
    }
    const State state = StateNamed(row.Text(0));
    return state == State::Held || state == State::Blocked;
}

std::vector<HoldStore::Hold> HoldStore::Held(int64_t limit)
{
    auto connection = mDatabase.Acquire();
    // Since held_at is the latest break, an account that breaks a rule again moves towards the end
    // of this list. The user id settles ties, which keeps the order stable.
    auto row = connection->Prepare(std::string(kSelectHold) + " WHERE state = 'held' ORDER BY held_at, user_id LIMIT ?");
    row.Bind(1, limit);
    return ReadHolds(row);
}

std::vector<HoldStore::Hold> HoldStore::Decided(int64_t limit)
{
    auto connection = mDatabase.Acquire();
    auto row = connection->Prepare(
        std::string(kSelectHold) + " WHERE state <> 'held' ORDER BY decided_at DESC, user_id LIMIT ?");
    row.Bind(1, limit);
    return ReadHolds(row);
}

int64_t HoldStore::CountHeld()
{
    auto connection = mDatabase.Acquire();
    auto row = connection->Prepare("SELECT COUNT(*) FROM account_holds WHERE state = 'held'");
    return row.Step() ? row.Int(0) : 0;
}

std::optional<HoldStore::Hold> HoldStore::Find(std::string_view userId)
{
    auto connection = mDatabase.Acquire();
    auto row = connection->Prepare(std::string(kSelectHold) + " WHERE user_id = ?");
    row.Bind(1, userId);
    auto holds = ReadHolds(row);
    // The conflict clause in Record relies on user_id being unique in account_holds, so there is
    // at most one hold to return.
    return holds.empty() ? std::nullopt : std::optional<Hold>(std::move(holds.front()));
}

std::vector<HoldStore::Evidence> HoldStore::EvidenceOf(std::string_view userId)
{
    auto connection = mDatabase.Acquire();
    auto row = connection->Prepare("SELECT rule, source, count, claimed, allowed, first_at, last_at, detail"
                                   " FROM rule_breaks WHERE user_id = ? ORDER BY first_at, rule, source");
    row.Bind(1, userId);
    std::vector<Evidence> evidence;
    while (row.Step()) {
        evidence.push_back(
            {row.Text(0), row.Text(1), row.Int(2), row.Int(3), row.Int(4), row.Int(5), row.Int(6), row.Text(7)});
    }
    return evidence;
}

bool HoldStore::Decide(std::string_view userId, Decision decision, int64_t now, const OnDecided& onDecided)
{
    auto connection = mDatabase.Acquire();
    Transaction transaction(*connection);
    State before = State::None;
    {
        auto row = connection->Prepare("SELECT state FROM account_holds WHERE user_id = ?");
        row.Bind(1, userId);
        before = row.Step() ? StateNamed(row.Text(0)) : State::None;
    }
    const bool clear = decision == Decision::Clear;
    // A decision already in force does not apply: blocking a blocked account returns false and
    // leaves decided_at alone. An account without a hold reads as None and fits neither decision.
    const bool applies = clear ? (before == State::Held || before == State::Blocked)
                               : (before == State::Held || before == State::Cleared);
    if (!applies) {
        return false;
    }
    // The state it was read in: of two operators deciding at once, one finds it changed.
    connection->Prepare("UPDATE account_holds SET state = ?2, decided_at = ?3 WHERE user_id = ?1 AND state = ?4")
        .Bind(1, userId)
        .Bind(2, clear ? "cleared" : "blocked")
        .Bind(3, now)
        .Bind(4, NameOf(before))
        .Run();
    // No row changed means the state moved on after it was read; leaving here keeps the black list
    // and the callback out of a decision that did not take effect.
    if (connection->Changes() == 0) {
        return false;
    }
    if (!clear) {
        // An account may be on the black list already, and the insert then changes nothing.
        connection->Prepare("INSERT INTO blacklist(user_id) VALUES(?) ON CONFLICT DO NOTHING").Bind(1, userId).Run();
    } else if (before == State::Blocked) {
        // The block was this hold's; a clear lifts it.
        connection->Prepare("DELETE FROM blacklist WHERE user_id = ?").Bind(1, userId).Run();
    }
    // Runs before Commit and on the same connection, so what it writes is committed together with
    // the decision, and an exception from it keeps Commit from being reached. In the Hold it
    // receives, heldAt and breaks are 0 and do not reflect the stored row.
    if (onDecided) {
        onDecided(*connection, {std::string(userId), clear ? State::Cleared : State::Blocked, 0, now, 0});
    }
    transaction.Commit();
    return true;
}

} // namespace parkfuse::server
