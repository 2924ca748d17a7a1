// The service's envelope check and handlers on any request. The first byte chooses how the rest is
// sent: as it stands (query parsing, the signature check), or with its parameters re-signed by a
// known application at the service's own time, so that the handlers behind the check are reached;
// and as a GET or as a POST whose body is what follows the first newline (a re-signed
// "saveDigest=auto" becomes that body's digest, so that the cloud-save upload is reached too).
#include "engine/net/QueryText.h"
#include "engine/net/Sha256.h"
#include "engine/net/SignedQuery.h"
#include "server/api/ApiService.h"
#include "server/db/Database.h"
#include "server/rules/GameTables.h"
#include "server/seed/Seed.h"

#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

using namespace parkfuse;

// The service's clock returns this same value, so the timestamp of a re-signed request always
// equals the service's present time.
constexpr int64_t kNow = 1'700'000'000;
constexpr std::string_view kSeed = R"json({
  "apps": [{"appKey": "11112222333344", "secret": "secret-key-1", "currency": "gems"}],
  "settings": {"inviteUrl": "https://invite.test/?c={code}", "inviteRewardAmount": "50",
               "fillInviteRewardAmount": "20.5", "currencyName": "Gem", "currencyImg": ""},
  "products": [{"id": 7, "currency": "gems", "name": "$5", "img": "", "cost": 500}],
  "countries": [{"id": 1, "name": "United States", "abbr": "US", "img": "", "weigh": "9"}],
  "ads": [{"Type": "VendorAds", "Weight": 3}],
  "promotions": [],
  "blacklist": ["blocked-id"]
})json";

// One registered account; "userId=me" in a re-signed request stands for it.
std::string& UserId()
{
    static std::string id;
    return id;
}

server::ApiService& Service()
{
    static std::unique_ptr<server::Database> database;
    static std::unique_ptr<server::ApiService> service;
    if (!service) {
        spdlog::set_level(spdlog::level::off);
        const std::string path = "/tmp/parkfuse-fuzz-server-" + std::to_string(getpid()) + ".sqlite3";
        unlink(path.c_str());
        database = std::make_unique<server::Database>(path);
        const auto seed = server::Seed::Parse(kSeed);
        seed.ApplyTo(*database);
        service = std::make_unique<server::ApiService>(*database, server::AppRegistry(seed.apps), [] { return kNow; },
            std::make_shared<const server::RuleBook>(server::GameTables::Load(PARKFUSE_TABLES)));
        const auto registered = service->Handle("/api/extApi/sign/register",
            net::SignedQuery::Build({{"appKey", "11112222333344"}, {"timestamp", std::to_string(kNow)}}, "secret-key-1"));
        UserId() = registered.data.value("userId", "");
    }
    return *service;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool resign = data[0] & 1;
    const bool post = data[0] & 2;
    std::string_view request(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string_view body;
    if (const auto newline = request.find('\n'); post && newline != std::string_view::npos) {
        body = request.substr(newline + 1);
        request = request.substr(0, newline);
    }
    const auto mark = request.find('?');
    const std::string path = "/api/extApi/" + std::string(request.substr(0, mark));
    std::string query(mark == std::string_view::npos ? std::string_view() : request.substr(mark + 1));

    if (resign) {
        auto params = net::QueryText::Parse(query);
        if (!params)
            return 0;
        std::erase_if(*params, [](const auto& p) {
            return p.first == "sign" || p.first == "appKey" || p.first == "timestamp";
        });
        Service();
        for (auto& [key, value] : *params) {
            if (key == "userId" && value == "me")
                value = UserId();
            if (key == "saveDigest" && value == "auto")
                value = net::Sha256::Hex(body);
        }
        params->insert(params->begin(), {{"appKey", "11112222333344"}, {"timestamp", std::to_string(kNow)}});
        query = net::SignedQuery::Build(*params, "secret-key-1");
    }
    const auto reply = Service().Handle(path, query, {post, body, "fuzz"});
    (void)reply;
    return 0;
}
