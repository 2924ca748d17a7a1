/*
 * Gives each test a complete service of its own: a fresh store is created and seeded, the service
 * core is built on it, an HTTP server runs on a separate thread, and a client talks to it over
 * loopback. The request helpers build a query, sign it if asked and end in GetRaw, so registering,
 * reading and changing balances take the same network path as a real client. One clock, mNow,
 * stamps the requests and drives the service, so moving it moves both. Setup goes from store to
 * client, and teardown runs the other way.
 */
#include "server/ServerFixture.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdlib>

namespace parkfuse::server::test {

// Tests rely on these exact values. Two invitations at 50 leave an inviter with 100, and a third
// gems product would upset the count of 100002 that the at-once test expects.
std::string TestSeedText()
{
    return R"json({
  "apps": [
    {"appKey": "11112222333344", "secret": "secret-key-1", "currency": "gems"},
    {"appKey": "55556666777788", "secret": "secret-key-2", "currency": "testGold"}
  ],
  "settings": {"inviteUrl": "https://invite.test/?c={code}", "inviteRewardAmount": "50",
               "fillInviteRewardAmount": "20.5", "currencyName": "Gem", "currencyImg": "https://img.test/gem.png"},
  "products": [
    {"id": 7, "currency": "gems", "name": "$5", "img": "https://img.test/5.png", "cost": 500},
    {"id": 3, "currency": "gems", "name": "$1", "img": "", "cost": 100},
    {"id": 9, "currency": "testGold", "name": "$0.1", "cost": 10}
  ],
  "countries": [
    {"id": 1, "name": "United States", "abbr": "US", "img": "", "weigh": "9"},
    {"id": 2, "name": "Brazil", "abbr": "BR", "img": "", "weigh": "10"}
  ],
  "ads": [
    {"Type": "GoogleAds", "Weight": 5, "MaxSuccessCount": 30, "MaxFailCount": 3,
     "AppID": "g-app", "BannerID": {"Android": "g-banner", "IOS": "g-banner-ios"}},
    {"Type": "VendorAds", "Weight": 3},
    {"Type": "MoPubAds", "Weight": 2}
  ],
  "promotions": [
    {"position": "main", "banner_rule": "r", "ads": [
      {"id": 41, "weigh": 2, "icon": "https://img.test/a.png", "long_url": "https://a.test"},
      {"id": 42, "weigh": 1, "icon": "https://img.test/b.png", "long_url": "https://b.test"}]}
  ],
  "blacklist": ["preset-blocked-id"]
})json";
}

StoreLocation::StoreLocation(Dialect kind) : mKind(kind)
{
    mLocation = kind == Dialect::Postgres ? testing_support::PostgresInstance::Shared().CreateDatabase()
                                          : (mDir.Path() / "server.sqlite3").string();
}

StoreLocation::~StoreLocation()
{
    // SQLite needs no step here, as its file lies in mDir and goes with it.
    if (mKind == Dialect::Postgres) {
        testing_support::PostgresInstance::Shared().DropDatabase(mLocation);
    }
}

httplib::Headers ManyHeaderFields(int count)
{
    httplib::Headers headers;
    for (int i = 0; i < count; ++i) {
        headers.emplace("X-Field-" + std::to_string(i), "v");
    }
    return headers;
}

// GoogleTest puts this into the test name, so it may hold only letters, digits and underscores and
// must differ for each store.
std::string StoreName(const testing::TestParamInfo<Dialect>& info)
{
    return info.param == Dialect::Postgres ? "Postgres" : "Sqlite";
}

void ServerFixture::SetUp()
{
    spdlog::set_level(spdlog::level::warn);
    const Seed seed = Seed::Parse(TestSeedText());
    mStore = std::make_unique<StoreLocation>(GetParam());
    mDatabase = std::make_unique<Database>(mStore->Location());
    seed.ApplyTo(*mDatabase);
    // The service asks the lambda for the time while the test thread may change mNow, hence the
    // atomic.
    mService = std::make_unique<ApiService>(*mDatabase, AppRegistry(seed.apps), [this] { return mNow.load(); }, Rules());
    mServer = std::make_unique<ApiServer>(*mService, ApiServer::Options{});
    // Port 0 lets the system choose a free port, and the client below needs the number that Bind
    // returns.
    mPort = mServer->Bind("127.0.0.1", 0);
    mServing = std::thread([this] { mServer->Run(); });
    // Run occupies its own thread, so a request sent before the server is up could fail.
    while (!mServer->IsRunning()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    mClient = std::make_unique<httplib::Client>("127.0.0.1", mPort);
    mClient->set_keep_alive(true);
    // The query is escaped already; the client must send it as it stands.
    mClient->set_url_encode(false);
}

void ServerFixture::TearDown()
{
    // Stop lets Run return, without which the join would wait forever. The server goes before the
    // service it refers to, and the service before its database. The store comes last, so that
    // nothing still uses the database when it is dropped.
    mClient.reset();
    mServer->Stop();
    mServing.join();
    mServer.reset();
    mService.reset();
    mDatabase.reset();
    mStore.reset();
}

std::string ServerFixture::Query(const std::string& path, const net::QueryParams& params,
    const std::optional<std::string>& userId, const Envelope& envelope, int64_t now)
{
    net::QueryParams all{{"timestamp", std::to_string(now + envelope.timestampOffset)},
        {"appKey", envelope.appKey}, {"version", "1.0.0"}};
    if (userId) {
        all.emplace_back("userId", *userId);
    }
    // The signature is made over the whole list, so every parameter must be in it by now.
    all.insert(all.end(), params.begin(), params.end());
    const std::string query = envelope.sign ? net::SignedQuery::Build(all, envelope.secret) : net::QueryText::Join(all);
    return path + "?" + query;
}

nlohmann::json ServerFixture::Get(const std::string& path, const net::QueryParams& params,
    const std::optional<std::string>& userId, const Envelope& envelope)
{
    return GetRaw(Query(path, params, userId, envelope, mNow));
}

nlohmann::json ServerFixture::GetRaw(const std::string& target, int* status)
{
    auto result = mClient->Get(target.c_str());
    // An empty object lets callers that read the code with a default see -1 instead of throwing;
    // status stays untouched.
    if (!result) {
        ADD_FAILURE() << "no reply for " << target;
        return nlohmann::json::object();
    }
    if (status != nullptr) {
        *status = result->status;
    }
    // With exceptions off, unreadable text gives a discarded value, which fails the object check
    // below.
    auto body = nlohmann::json::parse(result->body, nullptr, false);
    EXPECT_TRUE(body.is_object() && body.contains("code") && body.contains("msg") && body.contains("data"))
        << result->body;
    return body;
}

std::string ServerFixture::Register(const Envelope& envelope)
{
    const auto reply = Get("/api/extApi/sign/register", {}, std::nullopt, envelope);
    EXPECT_EQ(reply.value("code", -1), 0) << reply.dump();
    return reply["data"].value("userId", "");
}

// A reply without a value gives -1, which cannot be mistaken for an empty balance.
double ServerFixture::Balance(const std::string& userId, const std::string& currency)
{
    const auto reply = Get("/api/extApi/sign/user/data/query", {{"dataKey", currency}}, userId);
    EXPECT_EQ(reply.value("code", -1), 0) << reply.dump();
    return reply["data"].value("value", -1.0);
}

// Unlike Register and Balance, this expects no particular code, so that tests can provoke
// refusals; -1 means the reply had none.
int ServerFixture::Change(const std::string& userId, const std::string& currency, const std::string& value,
    const std::string& type, const std::string& source)
{
    // A new second for every change, so that equal changes are not taken for replays.
    ++mNow;
    const auto reply = Get("/api/extApi/sign/user/data/change",
        {{"dataKey", currency}, {"value", value}, {"source", source}, {"type", type}}, userId);
    return reply.value("code", -1);
}

} // namespace parkfuse::server::test
