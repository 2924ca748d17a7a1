/*
 * Checks the read-only lists the game fetches (products, countries, ad accounts and promotions)
 * and the counter of promotion shows and clicks. The list tests compare the reply's JSON with the
 * fixture's catalogue, including whether a value is text or a number. The counting test sends its
 * requests and then reads the stored totals straight from the database. The clock is not moved
 * between its requests, so a repeated query counts as a replay.
 */
#include "server/ServerFixture.h"

#include "server/api/ApiCode.h"
#include "server/db/Database.h"

namespace parkfuse::server::test {
namespace {

constexpr const char* kCount = "/api/extApi/new/mutualPushCount";

class CatalogueApiTest : public ServerFixture {
protected:
    // Gives 0 when there is no row, so a promotion never counted looks the same as a count of
    // zero. Bind numbers its parameters from 1, Int its columns from 0.
    int64_t Counted(int64_t id, const std::string& type)
    {
        auto connection = mDatabase->Acquire();
        auto row = connection->Prepare("SELECT count FROM promotion_counts WHERE mp_id = ? AND type = ?");
        row.Bind(1, id).Bind(2, type);
        return row.Step() ? row.Int(0) : 0;
    }
};

TEST_P(CatalogueApiTest, ProductsOfTheAskedCurrencyWithTextIds)
{
    const std::string user = Register();
    // The list is copied out of the temporary reply, so it stays valid after this statement.
    const auto list = Get("/api/extApi/h5/products", {{"dataKey", "gems"}}, user)["data"]["list"];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["id"], "7");
    EXPECT_EQ(list[0]["name"], "$5");
    EXPECT_EQ(list[0]["img"], "https://img.test/5.png");
    // The cost is a JSON number in whole gems, while the ids are text.
    EXPECT_EQ(list[0]["cost"], 500);
    EXPECT_EQ(list[1]["id"], "3");
    EXPECT_TRUE(list[1].contains("appDataParamName"));
    EXPECT_TRUE(list[1].contains("appDataParamImg"));
    // A currency without products gives an empty list and no error; leaving dataKey out is a bad
    // request.
    EXPECT_EQ(Get("/api/extApi/h5/products", {{"dataKey", "none"}}, user)["data"]["list"].size(), 0u);
    EXPECT_EQ(Get("/api/extApi/h5/products", {}, user)["code"], static_cast<int>(ApiCode::BadRequest));
}

TEST_P(CatalogueApiTest, CountriesWithTextIdsAndWeights)
{
    const auto list = Get("/api/extApi/h5/countries", {}, Register())["data"]["list"];
    ASSERT_EQ(list.size(), 2u);
    // The whole object is compared, so a missing, extra or renamed key fails too.
    EXPECT_EQ(list[0], nlohmann::json({{"id", "1"}, {"name", "United States"}, {"abbr", "US"}, {"img", ""},
                           {"weigh", "9"}}));
    EXPECT_EQ(list[1]["weigh"], "10");
}

TEST_P(CatalogueApiTest, AdAccountsForTheThreeNetworksInOrder)
{
    const auto list = Get("/api/extApi/new/switchAds")["data"]["AdsList"];
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]["Type"], "GoogleAds");
    EXPECT_EQ(list[1]["Type"], "VendorAds");
    EXPECT_EQ(list[2]["Type"], "MoPubAds");
    EXPECT_EQ(list[0]["Weight"], 5);
    EXPECT_EQ(list[0]["MaxSuccessCount"], 30);
    EXPECT_EQ(list[0]["MaxFailCount"], 3);
    // A platform without an id keeps its key with an empty text.
    EXPECT_EQ(list[0]["AppID"], nlohmann::json({{"Android", "g-app"}, {"IOS", ""}}));
    EXPECT_EQ(list[0]["BannerID"], nlohmann::json({{"Android", "g-banner"}, {"IOS", "g-banner-ios"}}));
    for (const char* key : {"RewardedVideoID", "InterstitialID", "NativeAdID"}) {
        EXPECT_TRUE(list[1][key].contains("Android")) << key;
    }
}

TEST_P(CatalogueApiTest, PromotionsWithTheirEntries)
{
    const auto list = Get("/api/extApi/new/mutualPush")["data"]["list"];
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["position"], "main");
    EXPECT_EQ(list[0]["banner_rule"], "r");
    ASSERT_EQ(list[0]["ads"].size(), 2u);
    // Promotion ids are numbers here, unlike the text ids of products and countries.
    EXPECT_EQ(list[0]["ads"][0]["id"], 41);
    EXPECT_EQ(list[0]["ads"][0]["weigh"], 2);
    EXPECT_EQ(list[0]["ads"][0]["icon"], "https://img.test/a.png");
    EXPECT_EQ(list[0]["ads"][0]["long_url"], "https://a.test");
}

TEST_P(CatalogueApiTest, ShowsAndClicksAreCountedOncePerRequest)
{
    const std::string user = Register();
    EXPECT_EQ(Get(kCount, {{"mp_id", "41"}, {"type", "show"}, {"num", "1"}})["code"], 0);
    // The same count as above but sent for an account, so it is a different request and is added.
    // The third one repeats it exactly and is refused, which leaves the total at 2.
    EXPECT_EQ(Get(kCount, {{"mp_id", "41"}, {"type", "show"}, {"num", "1"}}, user)["code"], 0);
    EXPECT_EQ(Get(kCount, {{"mp_id", "41"}, {"type", "show"}, {"num", "1"}}, user)["code"],
        static_cast<int>(ApiCode::Replayed));
    EXPECT_EQ(Get(kCount, {{"mp_id", "42"}, {"type", "click"}, {"num", "1"}})["code"], 0);
    EXPECT_EQ(Counted(41, "show"), 2);
    EXPECT_EQ(Counted(42, "click"), 1);

    EXPECT_EQ(Get(kCount, {{"mp_id", "43"}, {"type", "show"}, {"num", "1"}})["code"],
        static_cast<int>(ApiCode::UnknownPromotion));
    // Each entry has one flaw: an unknown type, a count of 0, a count of 1000, or no promotion id.
    for (const net::QueryParams& bad : std::vector<net::QueryParams>{{{"mp_id", "41"}, {"type", "like"}, {"num", "1"}},
             {{"mp_id", "41"}, {"type", "show"}, {"num", "0"}}, {{"mp_id", "41"}, {"type", "show"}, {"num", "1000"}},
             {{"type", "show"}, {"num", "1"}}}) {
        EXPECT_EQ(Get(kCount, bad)["code"], static_cast<int>(ApiCode::BadRequest));
    }
    // Neither the replay nor the malformed requests moved the total.
    EXPECT_EQ(Counted(41, "show"), 2);
}

INSTANTIATE_TEST_SUITE_P(Stores, CatalogueApiTest, kBothStores, StoreName);

} // namespace
} // namespace parkfuse::server::test
