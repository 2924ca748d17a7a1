#pragma once

#include "server/rules/Claim.h"
#include "server/rules/EarningState.h"
#include "server/rules/RuleBook.h"
#include "server/rules/RuleBreak.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace parkfuse::server {

class Connection;

// Folds one account's diamond changes, in ledger order, into its EarningState and says which
// rules each broke. Works inside the caller's open transaction.
class ClaimJudge {
public:
    // Seconds a shift may seem shorter to the server than on the device (clock sync, rounding).
    static constexpr int64_t kShiftSlack = 5;

    ClaimJudge(const RuleBook& book, Connection& connection, std::string userId, int64_t createdAt, EarningState& state)
        : mBook(book), mConnection(connection), mUserId(std::move(userId)), mCreatedAt(createdAt), mState(state)
    {
    }

    // One change of delta thousandths from source at time `at` (Unix seconds).
    std::vector<RuleBreak> Take(int64_t delta, std::string_view source, int64_t at);

private:
    void TakeFirstCredit(const Claim& claim, int64_t at);
    void TakeLevelUp(const Claim& claim);
    void TakeSignIn(const Claim& claim, int64_t at);
    void TakeMission(const Claim& claim, int64_t at);
    void TakeBox(int64_t at);
    void TakeWheelPrize(int64_t at);
    void TakeShift(const Claim& claim, int64_t at);
    // True when two once-a-day rewards at these times fall on one day in every zone the
    // account's earlier rewards leave possible; otherwise narrows those zones.
    bool SameDay(int64_t earlier, int64_t later);
    int64_t Allowed(const RuleBook::Reward& reward) const;
    void Break(Rule rule, int64_t allowed, std::string detail);

    const RuleBook& mBook;
    Connection& mConnection;
    std::string mUserId;
    int64_t mCreatedAt;
    EarningState& mState;
    // The change being taken.
    std::string mSource;
    int64_t mClaimed = 0;
    std::vector<RuleBreak> mBreaks;
};

} // namespace parkfuse::server
