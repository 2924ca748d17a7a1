#pragma once

#include "server/api/ApiRouter.h"
#include "server/store/CatalogueStore.h"

namespace parkfuse::server {

// Cash-out products and countries, ad accounts, and cross-promotion placements with their
// show and click counts.
class CatalogueApi {
public:
    explicit CatalogueApi(Database& database) : mCatalogue(database) {}

    void AddRoutes(ApiRouter& router);

private:
    nlohmann::json Products(const ApiRequest& request);
    nlohmann::json Countries(const ApiRequest& request);
    nlohmann::json AdAccounts(const ApiRequest& request);
    nlohmann::json Promotions(const ApiRequest& request);
    nlohmann::json CountPromotion(const ApiRequest& request);

    CatalogueStore mCatalogue;
};

} // namespace parkfuse::server
