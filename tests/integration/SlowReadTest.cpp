#include "GameClient.h"
#include "ServerProcess.h"

#include "server/seed/Seed.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>

namespace parkfuse::test {
namespace {

using namespace std::chrono_literals;

constexpr int kProducts = 60000;

// The real server with one network thread and two workers, over a catalogue so large that
// reading it takes many times what a network thread may spend on a request: the reads of it
// are given up where they arrive and wait for the workers, which hold a database connection
// each meanwhile, while the network thread goes on answering everything else at once.
TEST(SlowReadTest, SlowReadsNeverHoldTheNetworkThread)
{
    testing_support::TempFolder temp;
    const std::string db = (temp.Path() / "server.sqlite3").string();
    const server::AppInfo app = server::Seed::Load(PARKFUSE_SERVER_SEED).apps.front();
    int exitCode = -1;
    ServerProcess::Run({"admin", "seed", "--db", db}, &exitCode);
    ASSERT_EQ(exitCode, 0);
    {
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
        const std::string insert = "INSERT INTO products(currency, name, img, cost, param_name, param_img, sort)"
                                   " WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < "
            + std::to_string(kProducts) + ") SELECT '" + app.currency + "', 'p' || x, '', 1, '', '', x FROM n";
        EXPECT_EQ(sqlite3_exec(handle, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(handle);
        sqlite3_close(handle);
    }
    size_t catalogue = kProducts;
    for (const auto& product : server::Seed::Load(PARKFUSE_SERVER_SEED).catalogue.products) {
        catalogue += product.currency == app.currency;
    }

    ServerProcess process;
    const int port = process.Start({"--listen", "127.0.0.1:0", "--db", db, "--io-threads", "1", "--threads", "2"},
        temp.Path() / "server.log");
    ASSERT_GT(port, 0) << testing_support::ReadFile(temp.Path() / "server.log");
    GameClient client(port, app);
    const std::string user = client.Register();
    ASSERT_EQ(user.size(), 32u);
    const std::string products = client.Target("/api/extApi/h5/products", {{"dataKey", app.currency}}, user);

    std::atomic<int> answered = 0;
    std::array<size_t, 4> listed{};
    std::vector<std::thread> slow;
    for (size_t i = 0; i < listed.size(); ++i) {
        slow.emplace_back([&, i] {
            httplib::Client reader("127.0.0.1", port);
            reader.set_url_encode(false);
            reader.set_read_timeout(std::chrono::seconds(50));
            if (const auto reply = reader.Get(products)) {
                const auto body = nlohmann::json::parse(reply->body, nullptr, false);
                if (body.is_object() && body.contains("data")) {
                    listed[i] = body["data"].value("list", nlohmann::json::array()).size();
                }
            }
            ++answered;
        });
    }
    std::this_thread::sleep_for(200ms); // the slow reads have arrived

    httplib::Client other("127.0.0.1", port);
    other.set_url_encode(false);
    const auto health = other.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(answered.load(), 0) << "/healthz waited for the slow reads";
    EXPECT_EQ(client.Get("/api/extApi/time").value("code", -1), 0);
    EXPECT_EQ(client.Get("/api/extApi/sign/user/data/query", {{"dataKey", app.currency}}, user).value("code", -1), 0);
    EXPECT_EQ(answered.load(), 0) << "reads of a balance waited for the slow reads";

    for (auto& thread : slow) {
        thread.join();
    }
    for (const size_t count : listed) {
        EXPECT_EQ(count, catalogue);
    }
    EXPECT_EQ(process.Terminate(), 0);
}

} // namespace
} // namespace parkfuse::test
