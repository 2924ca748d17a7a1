#include "server/seed/Seed.h"

#include "server/db/Database.h"
#include "server/db/Transaction.h"
#include "server/store/CatalogueStore.h"
#include "server/store/SettingsStore.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>

namespace parkfuse::server {
namespace {

using nlohmann::json;

// In bytes, not characters: a text of 1024 bytes passes Text(), one of 1025 is refused.
constexpr size_t kMaxSeedText = 1024;

// Reads members of one object of the seed, naming the object in every complaint.
class SeedObject {
public:
    // Keeps a reference to value, not a copy, so the parsed document must outlive this object.
    // Parse holds the root until all readers are done.
    SeedObject(const json& value, std::string where) : mValue(value), mWhere(std::move(where))
    {
        // find() on a value that is not an object returns end(), so without this check a list or a
        // number would read as an object with every member absent.
        if (!mValue.is_object()) {
            throw SeedError(mWhere + ": must be an object");
        }
    }

    // An absent member gives the fallback, or an error when required. A member that is present but
    // of the wrong type is an error in both cases; null counts as present.
    std::string Text(const char* key, bool required = false, std::string fallback = {}) const
    {
        const auto found = mValue.find(key);
        if (found == mValue.end()) {
            if (required) {
                throw SeedError(mWhere + ": missing \"" + key + "\"");
            }
            return fallback;
        }
        // The type is tested first because get_ref throws the JSON library's own exception, not a
        // SeedError, on a value that is not a string.
        if (!found->is_string() || found->get_ref<const std::string&>().size() > kMaxSeedText) {
            throw SeedError(mWhere + ": \"" + key + "\" must be a text");
        }
        return found->get<std::string>();
    }

    int64_t Int(const char* key, bool required = false, int64_t fallback = 0) const
    {
        const auto found = mValue.find(key);
        if (found == mValue.end()) {
            if (required) {
                throw SeedError(mWhere + ": missing \"" + key + "\"");
            }
            return fallback;
        }
        // Refuses 5.0 as well as "5": a number written with a fraction is stored as floating
        // point.
        if (!found->is_number_integer()) {
            throw SeedError(mWhere + ": \"" + key + "\" must be an integer");
        }
        return found->get<int64_t>();
    }

    const json& List(const char* key) const
    {
        // Static because the function returns a reference; a local empty array would be gone
        // before the caller could loop over it.
        static const json kEmpty = json::array();
        const auto found = mValue.find(key);
        if (found == mValue.end()) {
            return kEmpty;
        }
        if (!found->is_array()) {
            throw SeedError(mWhere + ": \"" + key + "\" must be a list");
        }
        return *found;
    }

    const json& Raw() const { return mValue; }
    const std::string& Where() const { return mWhere; }

private:
    const json& mValue;
    std::string mWhere;
};

// Builds the zero-based path used in complaints: the third application is "apps[2]", and
// ReadPromotions nests it to "promotions[0].ads[1]".
std::string Item(const char* list, size_t index)
{
    return std::string(list) + "[" + std::to_string(index) + "]";
}

void Require(bool ok, const std::string& message)
{
    if (!ok) {
        throw SeedError(message);
    }
}

// An application's "earningRules" ("hold", the default, or "refuse") and "earningRulesOn"
// (true, the default, or false).
RuleSettings ReadRules(const SeedObject& item)
{
    RuleSettings settings;
    const auto action = RuleSettings::ActionNamed(item.Text("earningRules", false, "hold"));
    Require(action.has_value(), item.Where() + ": \"earningRules\" must be \"hold\" or \"refuse\"");
    settings.action = *action;
    const json& raw = item.Raw();
    if (const auto on = raw.find("earningRulesOn"); on != raw.end()) {
        Require(on->is_boolean(), item.Where() + ": \"earningRulesOn\" must be true or false");
        settings.on = on->get<bool>();
    }
    return settings;
}

std::vector<AppInfo> ReadApps(const SeedObject& root, std::vector<std::pair<std::string, RuleSettings>>& rules)
{
    std::vector<AppInfo> apps;
    std::set<std::string> keys;
    const json& list = root.List("apps");
    for (size_t i = 0; i < list.size(); ++i) {
        SeedObject item(list[i], Item("apps", i));
        AppInfo app{item.Text("appKey", true), item.Text("secret", true), item.Text("currency", true)};
        Require(!app.appKey.empty() && app.appKey.size() <= 32, item.Where() + ": bad appKey");
        Require(!app.secret.empty(), item.Where() + ": empty secret");
        Require(!app.currency.empty() && app.currency.size() <= 32, item.Where() + ": bad currency");
        Require(keys.insert(app.appKey).second, item.Where() + ": appKey listed twice");
        rules.emplace_back(app.appKey, ReadRules(item));
        apps.push_back(std::move(app));
    }
    Require(!apps.empty(), "apps: at least one application is needed");
    return apps;
}

// Starts from the default settings and assigns just the names present in the seed, so a setting
// left out keeps its default.
ServiceSettings ReadSettings(const SeedObject& root)
{
    ServiceSettings settings;
    const auto found = root.Raw().find("settings");
    if (found == root.Raw().end()) {
        return settings;
    }
    SeedObject object(*found, "settings");
    for (const auto& [name, value] : found->items()) {
        std::string text;
        // Assign takes text, so a JSON true becomes "true" here. Numbers are refused below and
        // have to be quoted in the seed.
        if (value.is_boolean()) {
            text = value.get<bool>() ? "true" : "false";
        } else if (value.is_string()) {
            text = value.get<std::string>();
        } else {
            throw SeedError("settings: \"" + name + "\" must be a text or true/false");
        }
        if (auto error = settings.Assign(name, text)) {
            throw SeedError("settings: " + *error);
        }
    }
    return settings;
}

std::vector<Product> ReadProducts(const SeedObject& root)
{
    std::vector<Product> products;
    std::set<int64_t> ids;
    const json& list = root.List("products");
    for (size_t i = 0; i < list.size(); ++i) {
        SeedObject item(list[i], Item("products", i));
        // The values follow the field order of Product. Several neighbours are strings, so a
        // swapped pair would still compile and put texts into the wrong fields.
        Product product{item.Int("id", true), item.Text("currency", true), item.Text("name", true),
            item.Text("img"), item.Int("cost", true), item.Text("appDataParamName"),
            item.Text("appDataParamImg")};
        // Products are looked up by id alone, whatever their currency, so ids must be unique over
        // the whole list. The insert is skipped for an id of 0 or less.
        Require(product.id > 0 && ids.insert(product.id).second, item.Where() + ": id must be positive and unique");
        // Cost is in whole units. The top value, 10^9, is 10^12 in thousandths, well below the
        // balance limit of 10^15.
        Require(product.cost > 0 && product.cost <= 1'000'000'000, item.Where() + ": cost out of range");
        products.push_back(std::move(product));
    }
    return products;
}

std::vector<Country> ReadCountries(const SeedObject& root)
{
    std::vector<Country> countries;
    std::set<int64_t> ids;
    const json& list = root.List("countries");
    for (size_t i = 0; i < list.size(); ++i) {
        SeedObject item(list[i], Item("countries", i));
        Country country{item.Int("id", true), item.Text("name", true), item.Text("abbr"),
            item.Text("img"), item.Text("weigh")};
        Require(country.id > 0 && ids.insert(country.id).second, item.Where() + ": id must be positive and unique");
        countries.push_back(std::move(country));
    }
    return countries;
}

// One ad account in the reply's shape; an id may be given as a plain text (the Android id).
json ReadAdAccount(const SeedObject& item)
{
    // Copies named members one by one, so anything else in the seed's entry is dropped and does
    // not reach the stored JSON.
    json entry = {
        {"Type", item.Text("Type", true)},
        {"Weight", item.Int("Weight", true)},
        {"MaxSuccessCount", item.Int("MaxSuccessCount")},
        {"MaxFailCount", item.Int("MaxFailCount")},
    };
    for (const char* key : {"AppID", "BannerID", "RewardedVideoID", "InterstitialID", "NativeAdID"}) {
        const auto found = item.Raw().find(key);
        // Both platforms are present from the start, so an absent id still gives two empty texts,
        // and a plain "x" gives Android "x" with IOS empty.
        json id = {{"Android", ""}, {"IOS", ""}};
        if (found != item.Raw().end() && found->is_string()) {
            id["Android"] = *found;
        } else if (found != item.Raw().end()) {
            SeedObject ids(*found, item.Where() + "." + key);
            id = {{"Android", ids.Text("Android")}, {"IOS", ids.Text("IOS")}};
        }
        entry[key] = id;
    }
    return entry;
}

// ids is shared by all positions: an ad id used under one position may not return under another,
// since edits and counts find an ad by its id alone.
std::vector<Promotion> ReadPromotions(const SeedObject& root, std::set<int64_t>& ids)
{
    std::vector<Promotion> promotions;
    std::set<std::string> positions;
    const json& list = root.List("promotions");
    for (size_t i = 0; i < list.size(); ++i) {
        SeedObject item(list[i], Item("promotions", i));
        Promotion promotion{item.Text("position", true), item.Text("banner_rule"), {}};
        // The position is the link between a promotion and its ads in the database, so two
        // promotions with the same one would each load the ads of both.
        Require(positions.insert(promotion.position).second, item.Where() + ": position listed twice");
        const json& ads = item.List("ads");
        for (size_t j = 0; j < ads.size(); ++j) {
            SeedObject ad(ads[j], item.Where() + "." + Item("ads", j));
            PromotionAd entry{ad.Int("id", true), ad.Int("weigh"), ad.Text("url"), ad.Text("icon"),
                ad.Text("icon_type"), ad.Text("long_url")};
            Require(entry.id > 0 && ids.insert(entry.id).second, ad.Where() + ": id must be positive and unique");
            promotion.ads.push_back(std::move(entry));
        }
        promotions.push_back(std::move(promotion));
    }
    return promotions;
}

} // namespace

Seed Seed::Parse(std::string_view text)
{
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        throw SeedError("not valid JSON");
    }
    SeedObject object(root, "seed");
    Seed seed;
    seed.apps = ReadApps(object, seed.rules);
    seed.settings = ReadSettings(object);
    seed.catalogue.products = ReadProducts(object);
    seed.catalogue.countries = ReadCountries(object);
    const json& ads = object.List("ads");
    for (size_t i = 0; i < ads.size(); ++i) {
        seed.catalogue.adAccounts.push_back(ReadAdAccount(SeedObject(ads[i], Item("ads", i))));
    }
    std::set<int64_t> promotionIds;
    seed.catalogue.promotions = ReadPromotions(object, promotionIds);
    for (const auto& id : object.List("blacklist")) {
        Require(id.is_string() && !id.get_ref<const std::string&>().empty(), "blacklist: entries must be user ids");
        seed.blacklist.push_back(id.get<std::string>());
    }
    return seed;
}

Seed Seed::Load(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw SeedError(path + ": cannot be read");
    }
    // An empty file leaves this text empty, which Parse then refuses as invalid JSON.
    std::ostringstream text;
    text << file.rdbuf();
    try {
        return Parse(text.str());
    } catch (const SeedError& error) {
        // Puts the path in front of the fault, giving for example "seed.json: apps[1]: empty
        // secret".
        throw SeedError(path + ": " + error.what());
    }
}

void Seed::ApplyTo(Database& database) const
{
    auto connection = database.Acquire();
    Transaction transaction(*connection);
    SettingsStore::Replace(*connection, settings);
    CatalogueStore::Replace(*connection, catalogue);
    for (const auto& [appKey, appRules] : rules) {
        RuleSettingsStore::Set(*connection, appKey, appRules);
    }
    for (const auto& userId : blacklist) {
        connection->Prepare("INSERT INTO blacklist(user_id) VALUES(?) ON CONFLICT DO NOTHING").Bind(1, userId).Run();
    }
    transaction.Commit();
}

} // namespace parkfuse::server
