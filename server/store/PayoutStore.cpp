/*
 * Lists withdrawal requests and settles the pending ones. The listings and Decide share one
 * SELECT, and ReadPayout turns its rows into payouts. Decide reads the request, changes its status
 * under a condition, refunds a rejection through BalanceStore::Apply, runs the callback and only
 * then commits, so every earlier return leaves the request as it was.
 */
#include "server/store/PayoutStore.h"

#include "server/db/Database.h"
#include "server/db/Transaction.h"
#include "server/rules/HoldStore.h"
#include "server/store/BalanceStore.h"

#include <optional>

namespace parkfuse::server {
namespace {

// ReadPayout reads these columns by position, so the two must change together. Callers append
// their own WHERE.
constexpr const char* kSelect = "SELECT id, user_id, product_id, country_id, currency, cost, phone, email,"
                                " status, created_at, (SELECT state FROM account_holds h"
                                " WHERE h.user_id = withdrawals.user_id) FROM withdrawals";

PayoutStore::Payout ReadPayout(const Statement& row)
{
    PayoutStore::Payout payout;
    payout.id = row.Int(0);
    payout.userId = row.Text(1);
    payout.productId = row.Int(2);
    payout.countryId = row.Int(3);
    payout.currency = row.Text(4);
    payout.cost = row.Int(5);
    payout.phone = row.Text(6);
    payout.email = row.Text(7);
    payout.status = row.Text(8);
    payout.createdAt = row.Int(9);
    // The state is NULL for an account without a hold row; a state other than these two does not
    // count as held.
    payout.held = !row.IsNull(10) && (row.Text(10) == "held" || row.Text(10) == "blocked");
    return payout;
}

std::vector<PayoutStore::Payout> ReadAll(Statement& row)
{
    std::vector<PayoutStore::Payout> payouts;
    while (row.Step()) {
        payouts.push_back(ReadPayout(row));
    }
    return payouts;
}

} // namespace

std::vector<PayoutStore::Payout> PayoutStore::Pending(int64_t limit)
{
    auto connection = mDatabase.Acquire();
    // The id settles the order of requests with the same created_at.
    auto row = connection->Prepare(std::string(kSelect) + " WHERE status = 'pending' ORDER BY created_at, id LIMIT ?");
    row.Bind(1, limit);
    return ReadAll(row);
}

std::vector<PayoutStore::Payout> PayoutStore::OfAccount(std::string_view userId)
{
    auto connection = mDatabase.Acquire();
    auto row = connection->Prepare(std::string(kSelect) + " WHERE user_id = ? ORDER BY created_at DESC, id DESC");
    row.Bind(1, userId);
    return ReadAll(row);
}

int64_t PayoutStore::CountPending()
{
    auto connection = mDatabase.Acquire();
    auto row = connection->Prepare("SELECT COUNT(*) FROM withdrawals WHERE status = 'pending'");
    return row.Step() ? row.Int(0) : 0;
}

PayoutStore::Result PayoutStore::Decide(int64_t id, Decision decision, int64_t now, const OnDecided& onDecided)
{
    auto connection = mDatabase.Acquire();
    Transaction transaction(*connection);
    std::optional<Payout> payout;
    {
        // The block ends the read statement before the writes below use the same connection.
        auto row = connection->Prepare(std::string(kSelect) + " WHERE id = ? AND status = 'pending'");
        row.Bind(1, id);
        if (row.Step()) {
            payout = ReadPayout(row);
        }
    }
    if (!payout) {
        return Result::NotPending;
    }
    if (decision == Decision::Approve && HoldStore::Holds(*connection, payout->userId)) {
        return Result::AccountHeld;
    }
    // The status is tested again because another operator may decide between the read and this
    // update; then no row changes.
    connection->Prepare("UPDATE withdrawals SET status = ? WHERE id = ? AND status = 'pending'")
        .Bind(1, decision == Decision::Approve ? "approved" : "rejected")
        .Bind(2, id)
        .Run();
    if (connection->Changes() == 0) {
        return Result::NotPending;
    }
    // The copy was read while pending, and onDecided must see the new status.
    payout->status = decision == Decision::Approve ? "approved" : "rejected";
    // The cost goes back as a positive delta: a cost of 5000 for product 7 adds 5000 with the
    // source "Withdraw_Refund_7". Apply does not count it against the day's credits. If the
    // balance has no room, the status change is undone and the request stays pending.
    if (decision == Decision::Reject
        && !BalanceStore::Apply(*connection, payout->userId, payout->currency, payout->cost,
            "Withdraw_Refund_" + std::to_string(payout->productId), now)) {
        return Result::RefundTooLarge;
    }
    // An exception from here skips the commit, which undoes the decision and the refund.
    if (onDecided) {
        onDecided(*connection, *payout);
    }
    transaction.Commit();
    return Result::Done;
}

} // namespace parkfuse::server
