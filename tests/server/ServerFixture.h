#pragma once

#include "engine/net/SignedQuery.h"
#include "server/api/ApiServer.h"
#include "server/api/ApiService.h"
#include "server/db/Database.h"
#include "server/seed/Seed.h"
#include "support/PostgresInstance.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace parkfuse::server {

// How a store appears in test names and messages.
inline void PrintTo(Dialect kind, std::ostream* out)
{
    *out << (kind == Dialect::Postgres ? "PostgreSQL" : "SQLite");
}

} // namespace parkfuse::server

namespace parkfuse::server::test {

inline constexpr const char* kAppKey = "11112222333344";
inline constexpr const char* kSecret = "secret-key-1";
inline constexpr const char* kTestAppKey = "55556666777788";
inline constexpr const char* kTestSecret = "secret-key-2";
inline constexpr int64_t kNow = 1'700'000'000;

// A small seed of its own, so that tests do not move when the shipped seed does.
std::string TestSeedText();

// A temporary folder removed with the object.
using TempDir = testing_support::TempFolder;

// Where a test's store lives: a file in a temporary folder, or a fresh database on the test
// program's PostgreSQL server; removed with the object.
class StoreLocation {
public:
    explicit StoreLocation(Dialect kind);
    StoreLocation(const StoreLocation&) = delete;
    StoreLocation& operator=(const StoreLocation&) = delete;
    ~StoreLocation();

    const std::string& Location() const { return mLocation; }

private:
    Dialect mKind;
    TempDir mDir;
    std::string mLocation;
};

// More header fields than a front accepts.
httplib::Headers ManyHeaderFields(int count = 100);

// Store tests run once on each store.
inline const auto kBothStores = testing::Values(Dialect::Sqlite, Dialect::Postgres);
std::string StoreName(const testing::TestParamInfo<Dialect>& info);

// How one request is signed; the defaults make a valid request of the main app.
struct Envelope {
    std::string appKey = kAppKey;
    std::string secret = kSecret;
    int64_t timestampOffset = 0;
    bool sign = true;
};

// The service core on a free loopback port over a fresh database, with a clock the test sets.
class ServerFixture : public testing::TestWithParam<Dialect> {
protected:
    void SetUp() override;
    // The earning rules the service judges changes by; none by default, so that tests of the
    // contract may credit any source.
    virtual std::shared_ptr<const RuleBook> Rules() { return nullptr; }
    void TearDown() override;

    // A signed GET: envelope parameters first, then userId (when given), then params.
    nlohmann::json Get(const std::string& path, const net::QueryParams& params = {},
        const std::optional<std::string>& userId = std::nullopt, const Envelope& envelope = {});
    // A GET of a raw target (path and query as given).
    nlohmann::json GetRaw(const std::string& target, int* status = nullptr);
    // Registers an account and returns its id.
    std::string Register(const Envelope& envelope = {});
    // The balance of a currency, read through the service.
    double Balance(const std::string& userId, const std::string& currency);
    // Moves a balance through the service; returns the reply's code.
    int Change(const std::string& userId, const std::string& currency, const std::string& value,
        const std::string& type, const std::string& source = "test");

    static std::string Query(const std::string& path, const net::QueryParams& params,
        const std::optional<std::string>& userId, const Envelope& envelope, int64_t now);

    std::unique_ptr<StoreLocation> mStore;
    std::atomic<int64_t> mNow{kNow};
    std::unique_ptr<Database> mDatabase;
    std::unique_ptr<ApiService> mService;
    std::unique_ptr<ApiServer> mServer;
    std::thread mServing;
    int mPort = 0;
    std::unique_ptr<httplib::Client> mClient;
};

} // namespace parkfuse::server::test
