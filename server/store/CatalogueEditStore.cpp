/*
 * Edits single catalogue rows in place, each in its own transaction. Both setters run one UPDATE
 * and pass to Finish, which commits if a row was hit and first lets the caller's callback write on
 * the same connection, for instance an audit entry.
 */
#include "server/store/CatalogueEditStore.h"

#include "server/db/Database.h"
#include "server/db/Transaction.h"

namespace parkfuse::server {
namespace {

bool Finish(Connection& connection, Transaction& transaction, const CatalogueEditStore::OnEdited& onEdited)
{
    // Read before the callback runs, as its own statements would overwrite the count. If the
    // callback throws, Commit is not reached and the edit is dropped with it.
    if (connection.Changes() == 0) {
        return false;
    }
    if (onEdited) {
        onEdited(connection);
    }
    transaction.Commit();
    return true;
}

} // namespace

bool CatalogueEditStore::SetAdAccount(size_t index, const nlohmann::json& entry, const OnEdited& onEdited)
{
    auto connection = mDatabase.Acquire();
    Transaction transaction(*connection);
    // The index is turned into a sort value because sort does not start at 0 in this table: after
    // three products and two countries the first account has sort 5. An index past the end makes
    // the subquery NULL, which matches no row.
    connection->Prepare("UPDATE ad_accounts SET entry = ?1"
                        " WHERE sort = (SELECT sort FROM ad_accounts ORDER BY sort LIMIT 1 OFFSET ?2)")
        .Bind(1, entry.dump())
        .Bind(2, static_cast<int64_t>(index))
        .Run();
    return Finish(*connection, transaction, onEdited);
}

bool CatalogueEditStore::SetPromotionAd(const PromotionAd& ad, const OnEdited& onEdited)
{
    auto connection = mDatabase.Acquire();
    Transaction transaction(*connection);
    connection->Prepare("UPDATE promotion_ads SET weigh = ?, url = ?, icon = ?, icon_type = ?, long_url = ?"
                        " WHERE id = ?")
        .Bind(1, ad.weigh)
        .Bind(2, ad.url)
        .Bind(3, ad.icon)
        .Bind(4, ad.iconType)
        .Bind(5, ad.longUrl)
        .Bind(6, ad.id)
        .Run();
    return Finish(*connection, transaction, onEdited);
}

} // namespace parkfuse::server
