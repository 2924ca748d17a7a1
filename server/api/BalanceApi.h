#pragma once

#include "server/api/ApiRouter.h"
#include "server/rules/EarningRules.h"
#include "server/store/BalanceStore.h"
#include "server/store/CatalogueStore.h"
#include "server/store/SettingsStore.h"
#include "server/store/WithdrawalStore.h"

namespace parkfuse::server {

// Balance changes and queries, and withdrawals that charge the balance.
class BalanceApi {
public:
    // Longest source text Change accepts, tighter than the router's own limit of 512 for a value.
    static constexpr size_t kMaxSource = 128;

    // rules judges every change; none: changes are not judged.
    BalanceApi(Database& database, const EarningRules* rules)
        : mBalances(database), mCatalogue(database), mSettings(database), mWithdrawals(database), mRules(rules)
    {
    }

    // The routes capture this object's address, so it must stay in place for as long as the router
    // can call them.
    void AddRoutes(ApiRouter& router);

private:
    nlohmann::json Change(const ApiRequest& request);
    nlohmann::json Query(const ApiRequest& request);
    nlohmann::json Withdraw(const ApiRequest& request);

    BalanceStore mBalances;
    CatalogueStore mCatalogue;
    SettingsStore mSettings;
    WithdrawalStore mWithdrawals;
    const EarningRules* mRules;
};

} // namespace parkfuse::server
