/*
 * Judges one reported change and turns the rules it broke into a verdict. Judge reads the
 * application's settings first; when the rules are on, Fold brings the account's stored state up
 * to date with the ledger, judges the new change last and saves the state, all on the caller's
 * connection.
 */
#include "server/rules/EarningRules.h"

#include "server/rules/ClaimJudge.h"
#include "server/rules/EarningStore.h"
#include "server/rules/HoldStore.h"
#include "server/rules/RuleSettings.h"
#include "server/store/Account.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace parkfuse::server {

std::vector<RuleBreak> EarningRules::Fold(Connection& connection, const Change& change) const
{
    const std::string& userId = change.account.userId;
    EarningState state = EarningStore::Load(connection, userId).value_or(EarningState{});
    ClaimJudge judge(*mBook, connection, userId, change.account.createdAt, state);
    // Changes the rules have not seen (made while they were off, before they existed, or
    // credited by the server itself) are learnt without judging; the last row is this change.
    auto entries = EarningStore::LedgerAfter(connection, userId, change.currency, state.ledgerSeen);
    // With ledgerSeen 40 and rows 41, 42 and 43, where 43 matches this change, seen becomes 43; 41
    // and 42 are learnt, and 43 is dropped from the list so that it is not folded twice.
    int64_t seen = state.ledgerSeen;
    if (!entries.empty() && entries.back().delta == change.delta && entries.back().source == change.source) {
        seen = entries.back().id;
        entries.pop_back();
    }
    for (const auto& entry : entries) {
        judge.Take(entry.delta, entry.source, entry.at);
        seen = std::max(seen, entry.id);
    }
    auto breaks = judge.Take(change.delta, change.source, change.now);
    // The judge changes state through its reference, so the save has to come after the last Take.
    state.ledgerSeen = seen;
    EarningStore::Save(connection, userId, state);
    return breaks;
}

EarningRules::Verdict EarningRules::Judge(Connection& connection, const Change& change) const
{
    const RuleSettings settings = RuleSettingsStore::Of(connection, change.appKey);
    // Leaving before Fold keeps ledgerSeen where it was, so these rows are learnt once the rules
    // are on.
    if (!settings.on) {
        return Verdict::Admitted;
    }
    const auto breaks = Fold(connection, change);
    if (breaks.empty()) {
        return Verdict::Admitted;
    }
    const bool refuse = settings.action == RuleSettings::Action::Refuse;
    spdlog::warn("earning rules: {} of account {}: {} ({})", refuse ? "refused a change" : "held a change",
        change.account.userId.substr(0, 8), RuleName(breaks.front().rule), breaks.front().source);
    // No evidence is recorded on this path: the caller's rollback would undo it, as it undoes the
    // state Fold saved.
    if (refuse) {
        return Verdict::Refused;
    }
    HoldStore::Record(connection, change.account.userId, breaks, change.now);
    return Verdict::Held;
}

} // namespace parkfuse::server
