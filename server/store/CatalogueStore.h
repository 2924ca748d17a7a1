#pragma once

#include "server/store/Catalogue.h"
#include "server/store/RequestMark.h"

#include <optional>
#include <string_view>

namespace parkfuse::server {

class Connection;
class Database;

class CatalogueStore {
public:
    explicit CatalogueStore(Database& database) : mDatabase(database) {}

    // Products priced in the currency, in seed order.
    std::vector<Product> Products(std::string_view currency);
    std::optional<Product> FindProduct(int64_t id);
    std::vector<Country> Countries();
    bool HasCountry(int64_t id);
    std::vector<nlohmann::json> AdAccounts();
    std::vector<Promotion> Promotions();
    // Adds num to the count of a promotion entry's shows or clicks; false for an unknown id
    // (and the mark not recorded). Throws AlreadyServed.
    bool CountPromotion(int64_t id, std::string_view type, int64_t num, const RequestMark* mark = nullptr);

    // Replaces the whole catalogue, inside the caller's open transaction.
    static void Replace(Connection& connection, const Catalogue& catalogue);

private:
    Database& mDatabase;
};

} // namespace parkfuse::server
