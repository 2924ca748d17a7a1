#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace parkfuse::server {

// What the service offers: cash-out products and countries, ad accounts, promotions.

struct Product {
    int64_t id = 0;
    std::string currency; // the currency its cost is charged in
    std::string name;
    std::string img;
    int64_t cost = 0;     // whole units
    std::string paramName;
    std::string paramImg;
};

struct Country {
    int64_t id = 0;
    std::string name;
    std::string abbr;
    std::string img;
    std::string weigh;    // sort key, compared as text by the client
};

struct PromotionAd {
    int64_t id = 0;
    int64_t weigh = 0;
    std::string url;
    std::string icon;
    std::string iconType;
    std::string longUrl;
};

struct Promotion {
    std::string position;
    std::string bannerRule;
    std::vector<PromotionAd> ads;
};

struct Catalogue {
    std::vector<Product> products;
    std::vector<Country> countries;
    std::vector<nlohmann::json> adAccounts; // complete entries in the reply's shape
    std::vector<Promotion> promotions;
};

} // namespace parkfuse::server
