/*
 * Checks how a seed is read, rejected and written to a database, and how application secrets are
 * replaced at run time. The seed tests go from JSON text or a file, through the parsed Seed, to
 * the stores that read back what was applied. Parsing faults arrive as SeedError exceptions, while
 * setting a value or overriding secrets reports a fault through an optional that is empty on
 * success.
 */
#include "server/ServerFixture.h"

#include "server/seed/AppRegistry.h"
#include "server/seed/Seed.h"
#include "server/store/CatalogueStore.h"
#include "server/store/SettingsStore.h"

#include <algorithm>
#include <cctype>

namespace parkfuse::server::test {
namespace {

TEST(SeedTest, ShippedSeedHasTheGameAndTestApps)
{
    const Seed seed = Seed::Load(PARKFUSE_SERVER_SEED);
    // Fatal on a mismatch, because apps[1] is indexed further down.
    ASSERT_EQ(seed.apps.size(), 2u);
    for (const auto& app : seed.apps) {
        EXPECT_EQ(app.appKey.size(), 14u);
        // The parameter is unsigned char because std::isdigit is undefined for negative values
        // other than EOF.
        EXPECT_TRUE(std::all_of(app.appKey.begin(), app.appKey.end(), [](unsigned char c) { return std::isdigit(c); }));
        EXPECT_EQ(app.secret.size(), 12u);
    }
    EXPECT_EQ(seed.apps[1].currency, "testGold");
    std::vector<std::string> networks;
    for (const auto& entry : seed.catalogue.adAccounts) {
        networks.push_back(entry["Type"]);
    }
    // Compares whole vectors, so the order of the ad accounts counts as well as their types.
    EXPECT_EQ(networks, (std::vector<std::string>{"GoogleAds", "VendorAds", "MoPubAds"}));
    EXPECT_FALSE(seed.catalogue.products.empty());
    EXPECT_FALSE(seed.catalogue.countries.empty());
    ASSERT_EQ(seed.rules.size(), 2u);
    for (const auto& [appKey, rules] : seed.rules) {
        EXPECT_EQ(rules.action, RuleSettings::Action::Hold) << appKey;
        EXPECT_TRUE(rules.on) << appKey;
    }
}

TEST(SeedTest, FaultsAreNamed)
{
    struct Case {
        std::string text;
        std::string fault;
    };
    // A complete application to splice into the cases, so that the fault under test lies
    // elsewhere; spliced in twice, it is itself the duplicate.
    const std::string app = R"({"appKey": "1", "secret": "s", "currency": "c"})";
    // Each fault is a fragment of the expected message. Positions count from zero: the second
    // country repeats id 1, so the message must contain countries[1].
    const std::vector<Case> cases{
        {"not json", "not valid JSON"},
        {"[]", "must be an object"},
        {"{}", "at least one application"},
        {R"({"apps": [{"appKey": "1", "currency": "c"}]})", "missing \"secret\""},
        {"{\"apps\": [" + app + "," + app + "]}", "listed twice"},
        {"{\"apps\": [" + app + "], \"products\": [{\"id\": 1, \"currency\": \"c\", \"name\": \"n\", \"cost\": 0}]}",
            "cost out of range"},
        {"{\"apps\": [" + app + "], \"products\": [{\"id\": \"1\", \"currency\": \"c\", \"name\": \"n\", \"cost\": 5}]}",
            "must be an integer"},
        {"{\"apps\": [" + app + "], \"settings\": {\"closeGlobalDraw\": 1}}", "closeGlobalDraw"},
        {"{\"apps\": [" + app + "], \"settings\": {\"inviteRewardAmount\": \"lots\"}}", "not an amount"},
        {"{\"apps\": [" + app + "], \"settings\": {\"colour\": \"red\"}}", "unknown setting"},
        {"{\"apps\": [" + app + "], \"countries\": [{\"id\": 1, \"name\": \"a\"}, {\"id\": 1, \"name\": \"b\"}]}",
            "countries[1]"},
        {"{\"apps\": [" + app + "], \"ads\": [{\"Weight\": 1}]}", "missing \"Type\""},
        {"{\"apps\": [" + app + "], \"blacklist\": [5]}", "blacklist"},
        {R"({"apps": [{"appKey": "1", "secret": "s", "currency": "c", "earningRules": "warn"}]})",
            "\"earningRules\" must be \"hold\" or \"refuse\""},
        {R"({"apps": [{"appKey": "1", "secret": "s", "currency": "c", "earningRulesOn": "yes"}]})",
            "\"earningRulesOn\" must be true or false"},
    };
    for (const auto& c : cases) {
        try {
            Seed::Parse(c.text);
            // Records a failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const SeedError& error) {
            EXPECT_NE(std::string(error.what()).find(c.fault), std::string::npos) << error.what();
        }
    }
    EXPECT_THROW(Seed::Load("/nonexistent/seed.json"), SeedError);
}

TEST(SeedTest, ApplyingAgainReplacesTheCatalogueAndSettings)
{
    TempDir dir;
    // The folder is declared before the database and so outlives it.
    Database database((dir.Path() / "db.sqlite3").string());
    SettingsStore settings(database);
    EXPECT_FALSE(settings.IsSeeded());
    Seed seed = Seed::Parse(TestSeedText());
    seed.ApplyTo(database);
    EXPECT_TRUE(settings.IsSeeded());
    // This value is not in the seed; it must be gone after the second ApplyTo.
    ASSERT_FALSE(settings.Set("forceVersion", "9.9").has_value());

    // The product kept must be one sold for gems, or the count of 1 below fails.
    seed.catalogue.products.resize(1);
    seed.catalogue.promotions.clear();
    seed.ApplyTo(database);
    CatalogueStore catalogue(database);
    EXPECT_EQ(catalogue.Products("gems").size(), 1u);
    EXPECT_TRUE(catalogue.Promotions().empty());
    EXPECT_EQ(settings.Load().forceVersion, "");
}

TEST(AppRegistryTest, SecretsCanBeOverridden)
{
    AppRegistry apps({{"111", "a", "c"}, {"222", "b", "c"}});
    EXPECT_FALSE(apps.OverrideSecrets("").has_value());
    // The blank entry after the trailing comma is tolerated.
    EXPECT_FALSE(apps.OverrideSecrets("222=new-secret, ").has_value());
    EXPECT_EQ(apps.Find("222")->secret, "new-secret");
    EXPECT_EQ(apps.Find("111")->secret, "a");
    // In turn: an unknown key, no equals sign, no key, and no secret.
    for (const char* bad : {"333=x", "111", "=x", "111="}) {
        EXPECT_TRUE(apps.OverrideSecrets(bad).has_value()) << bad;
    }
    // The rejected "111=" must leave the earlier secret in place.
    EXPECT_EQ(apps.Find("111")->secret, "a");
    EXPECT_EQ(apps.Find("999"), nullptr);
}

} // namespace
} // namespace parkfuse::server::test
