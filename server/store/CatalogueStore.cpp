/*
 * Reads the catalogue tables, replaces them as a whole, and counts promotion events. Listings
 * follow the sort column, which Replace fills from the order of the given lists, so seed order is
 * what readers get back. Replace works on the caller's connection and leaves the transaction to
 * the caller, while CountPromotion opens its own. The counts are in a separate table that Replace
 * does not touch, so they outlast a reload of the catalogue.
 */
#include "server/store/CatalogueStore.h"

#include "server/db/Database.h"
#include "server/db/Transaction.h"
#include "server/store/ReplayStore.h"

namespace parkfuse::server {
namespace {

// Depends on the column order of kProductColumns and the field order of Product; a change to one
// needs the other two to follow.
Product ReadProduct(const Statement& row)
{
    return {row.Int(0), row.Text(1), row.Text(2), row.Text(3), row.Int(4), row.Text(5), row.Text(6)};
}

constexpr const char* kProductColumns =
    "SELECT id, currency, name, img, cost, param_name, param_img FROM products";

} // namespace

std::vector<Product> CatalogueStore::Products(std::string_view currency)
{
    auto connection = mDatabase.Acquire();
    auto row = connection->Prepare(std::string(kProductColumns) + " WHERE currency = ? ORDER BY sort");
    row.Bind(1, currency);
    std::vector<Product> products;
    while (row.Step()) {
        products.push_back(ReadProduct(row));
    }
    return products;
}

// Searches all currencies, so a caller that cares about the currency has to compare it on the
// result.
std::optional<Product> CatalogueStore::FindProduct(int64_t id)
{
    auto connection = mDatabase.Acquire();
    auto row = connection->Prepare(std::string(kProductColumns) + " WHERE id = ?");
    row.Bind(1, id);
    if (!row.Step()) {
        return std::nullopt;
    }
    return ReadProduct(row);
}

std::vector<Country> CatalogueStore::Countries()
{
    auto connection = mDatabase.Acquire();
    auto row = connection->Prepare("SELECT id, name, abbr, img, weigh FROM countries ORDER BY sort");
    std::vector<Country> countries;
    while (row.Step()) {
        countries.push_back({row.Int(0), row.Text(1), row.Text(2), row.Text(3), row.Text(4)});
    }
    return countries;
}

bool CatalogueStore::HasCountry(int64_t id)
{
    auto connection = mDatabase.Acquire();
    auto row = connection->Prepare("SELECT 1 FROM countries WHERE id = ?");
    row.Bind(1, id);
    return row.Step();
}

std::vector<nlohmann::json> CatalogueStore::AdAccounts()
{
    auto connection = mDatabase.Acquire();
    auto row = connection->Prepare("SELECT entry FROM ad_accounts ORDER BY sort");
    std::vector<nlohmann::json> accounts;
    while (row.Step()) {
        // Parsing without exceptions gives a discarded value for bad text. That is not an object,
        // so one unreadable row is left out and the rest are still listed.
        auto entry = nlohmann::json::parse(row.Text(0), nullptr, false);
        if (entry.is_object()) {
            accounts.push_back(std::move(entry));
        }
    }
    return accounts;
}

std::vector<Promotion> CatalogueStore::Promotions()
{
    auto connection = mDatabase.Acquire();
    std::vector<Promotion> promotions;
    {
        // The inner block ends this statement before the ad queries start on the same connection.
        auto row = connection->Prepare("SELECT position, banner_rule FROM promotions ORDER BY sort");
        while (row.Step()) {
            promotions.push_back({row.Text(0), row.Text(1), {}});
        }
    }
    // Runs one query per promotion, matching ads by position. A promotion without ads stays in the
    // result with an empty list.
    for (auto& promotion : promotions) {
        auto row = connection->Prepare("SELECT id, weigh, url, icon, icon_type, long_url"
                                       " FROM promotion_ads WHERE position = ? ORDER BY sort");
        row.Bind(1, promotion.position);
        while (row.Step()) {
            promotion.ads.push_back(
                {row.Int(0), row.Int(1), row.Text(2), row.Text(3), row.Text(4), row.Text(5)});
        }
    }
    return promotions;
}

bool CatalogueStore::CountPromotion(int64_t id, std::string_view type, int64_t num, const RequestMark* mark)
{
    auto connection = mDatabase.Acquire();
    Transaction transaction(*connection);
    // Comes first so that a repeated request is stopped before it is counted. For an unknown id
    // the function leaves without Commit, and the mark is not kept.
    ReplayStore::Record(*connection, mark);
    {
        // The count table is written by upsert, which would create a row for whatever id it is
        // given, so the id is checked here. The block ends the SELECT before the write and the
        // commit.
        auto known = connection->Prepare("SELECT 1 FROM promotion_ads WHERE id = ?");
        known.Bind(1, id);
        if (!known.Step()) {
            return false;
        }
    }
    // Adds to the count for this id and type: a first call with 2 stores 2, a second with 3 makes
    // it 5.
    connection->Prepare("INSERT INTO promotion_counts(mp_id, type, count) VALUES(?1, ?2, ?3)"
                        " ON CONFLICT(mp_id, type) DO UPDATE SET count = promotion_counts.count + ?3")
        .Bind(1, id)
        .Bind(2, type)
        .Bind(3, num)
        .Run();
    transaction.Commit();
    return true;
}

// Must run inside an open transaction, as in Seed::ApplyTo; otherwise readers could see empty or
// half-filled tables, and a failed insert would leave them so.
void CatalogueStore::Replace(Connection& connection, const Catalogue& catalogue)
{
    // Ads name their promotion's position, so they are deleted before the promotions and, below,
    // inserted after them.
    connection.Exec("DELETE FROM products; DELETE FROM countries; DELETE FROM ad_accounts;"
                    " DELETE FROM promotion_ads; DELETE FROM promotions;");
    // One counter runs through all the tables. Only the order within a table matters, so gaps do
    // no harm: with two products (0, 1) and three countries (2 to 4), the first ad account gets 5.
    int64_t sort = 0;
    for (const auto& product : catalogue.products) {
        connection.Prepare("INSERT INTO products(id, currency, name, img, cost, param_name, param_img, sort)"
                           " VALUES(?, ?, ?, ?, ?, ?, ?, ?)")
            .Bind(1, product.id)
            .Bind(2, product.currency)
            .Bind(3, product.name)
            .Bind(4, product.img)
            .Bind(5, product.cost)
            .Bind(6, product.paramName)
            .Bind(7, product.paramImg)
            .Bind(8, sort++)
            .Run();
    }
    for (const auto& country : catalogue.countries) {
        connection.Prepare("INSERT INTO countries(id, name, abbr, img, weigh, sort) VALUES(?, ?, ?, ?, ?, ?)")
            .Bind(1, country.id)
            .Bind(2, country.name)
            .Bind(3, country.abbr)
            .Bind(4, country.img)
            .Bind(5, country.weigh)
            .Bind(6, sort++)
            .Run();
    }
    for (const auto& entry : catalogue.adAccounts) {
        // An ad account has no id column; its sort value is what SetAdAccount uses to find the
        // row.
        connection.Prepare("INSERT INTO ad_accounts(sort, entry) VALUES(?, ?)")
            .Bind(1, sort++)
            .Bind(2, entry.dump())
            .Run();
    }
    for (const auto& promotion : catalogue.promotions) {
        connection.Prepare("INSERT INTO promotions(position, banner_rule, sort) VALUES(?, ?, ?)")
            .Bind(1, promotion.position)
            .Bind(2, promotion.bannerRule)
            .Bind(3, sort++)
            .Run();
        // Ads draw from the same counter as promotions: a promotion at 6 with two ads takes 7 and
        // 8 for them, and the next promotion gets 9.
        for (const auto& ad : promotion.ads) {
            connection.Prepare("INSERT INTO promotion_ads(id, position, weigh, url, icon, icon_type, long_url, sort)"
                               " VALUES(?, ?, ?, ?, ?, ?, ?, ?)")
                .Bind(1, ad.id)
                .Bind(2, promotion.position)
                .Bind(3, ad.weigh)
                .Bind(4, ad.url)
                .Bind(5, ad.icon)
                .Bind(6, ad.iconType)
                .Bind(7, ad.longUrl)
                .Bind(8, sort++)
                .Run();
        }
    }
}

} // namespace parkfuse::server
