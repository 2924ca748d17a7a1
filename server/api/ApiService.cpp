/*
 * Builds the router and the API objects over one database, lets each object register its routes,
 * and offers a health check that runs a trivial query. Registration is finished when the
 * constructor returns, so requests find the full route table.
 */
#include "server/api/ApiService.h"

#include "server/db/Database.h"
#include "server/db/DatabaseError.h"
#include "server/db/ReadScope.h"

#include <chrono>

namespace parkfuse::server {

// Members are built in the order of their declaration: mRouter refers to mApps and mBalanceApi
// points into mRules, so those two must stay declared ahead of their users.
ApiService::ApiService(Database& database, AppRegistry apps, std::function<int64_t()> clock,
    std::shared_ptr<const RuleBook> rules)
    : mDatabase(database),
      mApps(std::move(apps)),
      mRules(rules ? std::optional<EarningRules>(std::in_place, std::move(rules)) : std::nullopt),
      mRouter(mApps, database, clock ? std::move(clock) : std::function<int64_t()>(&ApiService::SystemNow)),
      mAccountApi(database),
      mBalanceApi(database, mRules ? &*mRules : nullptr),
      mCatalogueApi(database),
      mCloudSaveApi(database),
      mRecoveryApi(database)
{
    mAccountApi.AddRoutes(mRouter);
    mBalanceApi.AddRoutes(mRouter);
    mCatalogueApi.AddRoutes(mRouter);
    mCloudSaveApi.AddRoutes(mRouter);
    mRecoveryApi.AddRoutes(mRouter);
}

bool ApiService::Healthy()
{
    return *Health(false);
}

std::optional<bool> ApiService::HealthyAtOnce()
{
    return mDatabase.Kind() == Dialect::Sqlite ? Health(true) : std::nullopt;
}

std::optional<bool> ApiService::Health(bool atOnce)
{
    try {
        std::optional<ReadScope> reads;
        // The scope is opened only for the check that must not wait, and it has to exist before
        // Acquire.
        if (atOnce) {
            reads.emplace(mDatabase, true);
        }
        auto connection = mDatabase.Acquire();
        auto row = connection->Prepare("SELECT 1");
        return row.Step();
    } catch (const DatabaseError& error) {
        // Having to wait says nothing about health, so it yields empty; any other error counts as
        // unhealthy.
        if (atOnce && error.WouldWait()) {
            return std::nullopt;
        }
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

int64_t ApiService::SystemNow()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace parkfuse::server
