/*
 * Turns a cash-out into a balance debit and a stored request, committed together. Withdraw records
 * the request's mark, then charges, then inserts; leaving before the commit drops all three.
 */
#include "server/store/WithdrawalStore.h"

#include "server/db/Database.h"
#include "server/db/Transaction.h"
#include "server/store/Amount.h"
#include "server/store/BalanceStore.h"
#include "server/store/ReplayStore.h"

namespace parkfuse::server {

bool WithdrawalStore::Withdraw(const Request& request, int64_t now)
{
    const Product& product = *request.product;
    // The price is in whole units and the ledger in scaled ones: with thousandths, a price of 5 is
    // charged as 5000. The request's product pointer must not be null, as it is read unchecked.
    const int64_t cost = product.cost * Amount::kScale;
    auto connection = mDatabase.Acquire();
    Transaction transaction(*connection);
    ReplayStore::Record(*connection, request.mark);
    if (!BalanceStore::Apply(*connection, request.userId, product.currency, -cost,
            "Withdraw_" + std::to_string(product.id), now)) {
        return false;
    }
    // The status is not named, so it comes from the table's default. The cost is stored with the
    // row, so a later refund doesn't depend on the catalogue's current price.
    connection->Prepare("INSERT INTO withdrawals(user_id, product_id, country_id, currency, cost,"
                        " phone, email, created_at) VALUES(?, ?, ?, ?, ?, ?, ?, ?)")
        .Bind(1, request.userId)
        .Bind(2, product.id)
        .Bind(3, request.countryId)
        .Bind(4, product.currency)
        .Bind(5, cost)
        .Bind(6, request.phone)
        .Bind(7, request.email)
        .Bind(8, now)
        .Run();
    transaction.Commit();
    return true;
}

int64_t WithdrawalStore::CountPending(std::string_view userId)
{
    auto connection = mDatabase.Acquire();
    auto row = connection->Prepare("SELECT COUNT(*) FROM withdrawals WHERE user_id = ? AND status = 'pending'");
    row.Bind(1, userId);
    return row.Step() ? row.Int(0) : 0;
}

} // namespace parkfuse::server
