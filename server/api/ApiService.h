#pragma once

#include "server/api/AccountApi.h"
#include "server/api/ApiRouter.h"
#include "server/api/BalanceApi.h"
#include "server/api/CatalogueApi.h"
#include "server/api/CloudSaveApi.h"
#include "server/api/RecoveryApi.h"
#include "server/rules/EarningRules.h"
#include "server/seed/AppRegistry.h"

#include <functional>
#include <memory>
#include <optional>

namespace parkfuse::server {

class Database;

// The backend's request handling without the network: every path wired to its handler.
class ApiService {
public:
    // clock gives Unix seconds; the system clock when empty. rules judge the diamond changes
    // the applications report; none: they are not judged.
    ApiService(Database& database, AppRegistry apps, std::function<int64_t()> clock = {},
        std::shared_ptr<const RuleBook> rules = nullptr);
    ApiService(const ApiService&) = delete;
    ApiService& operator=(const ApiService&) = delete;

    // Never throws; see ApiRouter::Handle.
    ApiReply Handle(std::string_view path, std::string_view query, const ApiCall& call = {})
    {
        return mRouter.Handle(path, query, call);
    }
    // Never throws; see ApiRouter::HandleAtOnce.
    std::optional<ApiReply> HandleAtOnce(std::string_view path, std::string_view query)
    {
        return mRouter.HandleAtOnce(path, query);
    }
    // True for the path that takes an upload's body.
    bool TakesBody(std::string_view path) const { return mRouter.TakesBody(path); }
    bool Knows(std::string_view path) const { return mRouter.Knows(path); }
    // True while the database answers.
    bool Healthy();
    // Healthy when it can be told without waiting: on SQLite, whose check stays in the
    // process, with an idle connection at hand. Empty otherwise.
    std::optional<bool> HealthyAtOnce();

    static int64_t SystemNow();

private:
    // See HealthyAtOnce; never empty unless atOnce.
    std::optional<bool> Health(bool atOnce);

    Database& mDatabase;
    AppRegistry mApps;
    std::optional<EarningRules> mRules;
    ApiRouter mRouter;
    AccountApi mAccountApi;
    BalanceApi mBalanceApi;
    CatalogueApi mCatalogueApi;
    CloudSaveApi mCloudSaveApi;
    RecoveryApi mRecoveryApi;
};

} // namespace parkfuse::server
