/*
 * Answers catalogue requests by copying what the store returns into JSON under the reply's field
 * names, and adds to the show and click counts of promotions. AddRoutes ties each path to a
 * handler. Four handlers only read, while CountPromotion checks its input and then writes. They
 * share one store and keep nothing else between requests.
 */
#include "server/api/CatalogueApi.h"

#include "server/api/ApiFailure.h"

namespace parkfuse::server {
namespace {

// The most one request may add to a count: 100 passes, 101 is refused.
constexpr int64_t kMaxCount = 100;

} // namespace

void CatalogueApi::AddRoutes(ApiRouter& router)
{
    using Access = ApiRouter::Access;
    router.Add("/api/extApi/h5/products",
        {.access = Access::User, .handler = ApiRouter::Bind(this, &CatalogueApi::Products), .readsOnly = true});
    router.Add("/api/extApi/h5/countries",
        {.access = Access::User, .handler = ApiRouter::Bind(this, &CatalogueApi::Countries), .readsOnly = true});
    // The client asks for ads and promotions at start-up, before it may have an account.
    router.Add("/api/extApi/new/switchAds",
        {.access = Access::Public, .handler = ApiRouter::Bind(this, &CatalogueApi::AdAccounts), .readsOnly = true});
    router.Add("/api/extApi/new/mutualPush",
        {.access = Access::Public, .handler = ApiRouter::Bind(this, &CatalogueApi::Promotions), .readsOnly = true});
    // This route writes, so readsOnly is left unset, unlike the four above.
    router.Add("/api/extApi/new/mutualPushCount",
        {Access::Public, true, ApiRouter::Bind(this, &CatalogueApi::CountPromotion)});
}

nlohmann::json CatalogueApi::Products(const ApiRequest& request)
{
    // Made an array at once: a default json value is null, so with no products the client would
    // get null and not an empty list.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& product : mCatalogue.Products(request.CurrencyOf("dataKey"))) {
        // The id goes out as text: 7 is sent as "7".
        list.push_back({
            {"id", std::to_string(product.id)},
            {"name", product.name},
            {"img", product.img},
            {"cost", product.cost},
            {"appDataParamName", product.paramName},
            {"appDataParamImg", product.paramImg},
        });
    }
    return {{"list", list}};
}

nlohmann::json CatalogueApi::Countries(const ApiRequest&)
{
    nlohmann::json list = nlohmann::json::array();
    for (const auto& country : mCatalogue.Countries()) {
        list.push_back({
            {"id", std::to_string(country.id)},
            {"name", country.name},
            {"abbr", country.abbr},
            {"img", country.img},
            {"weigh", country.weigh},
        });
    }
    return {{"list", list}};
}

nlohmann::json CatalogueApi::AdAccounts(const ApiRequest&)
{
    return {{"AdsList", mCatalogue.AdAccounts()}};
}

nlohmann::json CatalogueApi::Promotions(const ApiRequest&)
{
    nlohmann::json list = nlohmann::json::array();
    for (const auto& promotion : mCatalogue.Promotions()) {
        // A fresh array for each promotion, so the ads of one never run into the next and a
        // promotion without ads sends [].
        nlohmann::json ads = nlohmann::json::array();
        for (const auto& ad : promotion.ads) {
            ads.push_back({
                {"id", ad.id},
                {"weigh", ad.weigh},
                {"url", ad.url},
                {"icon", ad.icon},
                {"icon_type", ad.iconType},
                {"long_url", ad.longUrl},
            });
        }
        list.push_back({{"position", promotion.position}, {"banner_rule", promotion.bannerRule}, {"ads", ads}});
    }
    return {{"list", list}};
}

// The type and num checks come before the store is called, so a refused request changes no count.
// The id is not checked here; a false answer from the store is what reports an unknown one.
nlohmann::json CatalogueApi::CountPromotion(const ApiRequest& request)
{
    const int64_t id = request.Integer("mp_id");
    const std::string type = request.Text("type", 16);
    const int64_t num = request.Integer("num");
    if (type != "show" && type != "click") {
        throw ApiFailure(ApiCode::BadRequest, "type must be show or click");
    }
    if (num < 1 || num > kMaxCount) {
        throw ApiFailure(ApiCode::BadRequest, "num out of range");
    }
    if (!mCatalogue.CountPromotion(id, type, num, request.Mark())) {
        throw ApiFailure(ApiCode::UnknownPromotion, "unknown promotion");
    }
    // An empty object, since a default json value would be sent as null.
    return nlohmann::json::object();
}

} // namespace parkfuse::server
