/*
 * Changes and reads balances. Each change is one conditional statement whose count of changed rows
 * tells whether it was allowed, followed by a ledger row. Change wraps this in a transaction with
 * the request's mark, the day's credit count and the caller's check, and commits last, so leaving
 * early undoes all of it. Apply opens no transaction itself and relies on the caller's.
 */
#include "server/store/BalanceStore.h"

#include "server/db/Database.h"
#include "server/db/Transaction.h"
#include "server/store/Amount.h"
#include "server/store/DailyCreditStore.h"
#include "server/store/ReplayStore.h"

namespace parkfuse::server {
namespace {

constexpr int64_t kMaxBalance = Amount::kMaxUnits * Amount::kScale;

} // namespace

bool BalanceStore::Apply(Connection& connection, std::string_view userId, std::string_view currency,
    int64_t delta, std::string_view source, int64_t now)
{
    // Succeeds without a ledger row, so a reward of 0 counts as paid.
    if (delta == 0) {
        return true;
    }
    if (delta > 0) {
        // An existing row grows only while there is room. With a maximum of 1000 and a delta of
        // 300, a balance of 700 becomes 1000 and one of 701 stays. Subtracting from the maximum
        // avoids a sum that could overflow.
        connection.Prepare("INSERT INTO balances(user_id, currency, amount) VALUES(?1, ?2, ?3)"
                           " ON CONFLICT(user_id, currency) DO UPDATE SET amount = balances.amount + ?3"
                           " WHERE balances.amount <= ?4 - ?3")
            .Bind(1, userId)
            .Bind(2, currency)
            .Bind(3, delta)
            .Bind(4, kMaxBalance)
            .Run();
    } else {
        // A currency without a row matches nothing, so it fails like a balance that is too small.
        connection.Prepare("UPDATE balances SET amount = amount - ?3"
                           " WHERE user_id = ?1 AND currency = ?2 AND amount >= ?3")
            .Bind(1, userId)
            .Bind(2, currency)
            .Bind(3, -delta)
            .Run();
    }
    // Read before the ledger insert, which changes a row of its own.
    if (connection.Changes() == 0) {
        return false;
    }
    connection.Prepare("INSERT INTO ledger(user_id, currency, delta, source, created_at)"
                       " VALUES(?, ?, ?, ?, ?)")
        .Bind(1, userId)
        .Bind(2, currency)
        .Bind(3, delta)
        .Bind(4, source)
        .Bind(5, now)
        .Run();
    return true;
}

BalanceStore::Outcome BalanceStore::Change(std::string_view userId, std::string_view currency, int64_t delta,
    std::string_view source, int64_t now, const RequestMark* mark, int64_t dailyCreditLimit, const Check& check)
{
    auto connection = mDatabase.Acquire();
    Transaction transaction(*connection);
    ReplayStore::Record(*connection, mark);
    // Counted before the balance moves; if Apply then refuses, the rollback takes the count back
    // too.
    if (delta > 0 && dailyCreditLimit != kNoDailyLimit
        && !DailyCreditStore::Add(*connection, userId, currency, delta, dailyCreditLimit, now)) {
        return Outcome::OverDailyLimit;
    }
    if (!Apply(*connection, userId, currency, delta, source, now)) {
        // Apply only says no, so the sign tells which bound was hit.
        return delta < 0 ? Outcome::TooLow : Outcome::AtMaximum;
    }
    if (check) {
        check(*connection);
    }
    transaction.Commit();
    return Outcome::Applied;
}

int64_t BalanceStore::Query(std::string_view userId, std::string_view currency)
{
    auto connection = mDatabase.Acquire();
    auto row = connection->Prepare("SELECT amount FROM balances WHERE user_id = ? AND currency = ?");
    row.Bind(1, userId).Bind(2, currency);
    return row.Step() ? row.Int(0) : 0;
}

std::vector<BalanceStore::Balance> BalanceStore::List(std::string_view userId)
{
    auto connection = mDatabase.Acquire();
    auto row = connection->Prepare(
        "SELECT currency, amount FROM balances WHERE user_id = ? ORDER BY currency");
    row.Bind(1, userId);
    std::vector<Balance> balances;
    while (row.Step()) {
        balances.push_back({row.Text(0), row.Int(1)});
    }
    return balances;
}

} // namespace parkfuse::server
