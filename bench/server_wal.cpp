// Sustained signed balance changes from 64 keep-alive clients against the server core for a
// minute (PARKFUSE_BENCH_SECONDS changes it): changes a second, the largest and the last
// size of the write-ahead log, and how long opening a copy of the files taken under load
// (as after a kill) takes.
#include "engine/net/SignedQuery.h"
#include "server/api/ApiServer.h"
#include "server/api/ApiService.h"
#include "server/app/ServerLog.h"
#include "server/db/Database.h"
#include "server/seed/Seed.h"

#include "../tests/support/TempFolder.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

using namespace parkfuse;
using Clock = std::chrono::steady_clock;

// Uses the overload that doesn't throw: a file that is missing or can't be read counts as 0, so
// the log can be polled before it exists.
std::uintmax_t SizeOf(const std::filesystem::path& file)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    return error ? 0 : size;
}

} // namespace

int main()
{
    server::ServerLog::Install("warn");
    const char* length = std::getenv("PARKFUSE_BENCH_SECONDS");
    const int seconds = length != nullptr ? std::max(1, std::atoi(length)) : 60;
    constexpr int kClients = 64;
    {
        // Declared before the database, so the folder object outlives the open files in it.
        testing_support::TempFolder dir;
        const auto db = dir / "server.sqlite3";
        const auto seed = server::Seed::Load(PARKFUSE_SERVER_SEED);
        const server::AppInfo app = seed.apps.front();
        auto database = std::make_unique<server::Database>(db.string());
        seed.ApplyTo(*database);
        server::ApiService service(*database, server::AppRegistry(seed.apps));
        server::ApiServer front(service, server::ApiServer::Options{});
        const int port = front.Bind("127.0.0.1", 0);
        std::thread serving([&] { front.Run(); });
        while (!front.IsRunning()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        auto target = [&](const std::string& path, const net::QueryParams& params) {
            net::QueryParams all{{"timestamp", std::to_string(server::ApiService::SystemNow())},
                {"appKey", app.appKey}, {"version", "1.0.0"}};
            all.insert(all.end(), params.begin(), params.end());
            return path + "?" + net::SignedQuery::Build(all, app.secret);
        };
        // With an empty path the lambda returns "?" and the query; substr(1) drops the "?", as
        // Handle takes the query alone.
        const std::string user =
            service.Handle("/api/extApi/sign/register", target("", {}).substr(1)).data.value("userId", "");

        std::atomic<bool> done = false;
        std::atomic<int64_t> changes = 0;
        std::atomic<int64_t> failures = 0;
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            clients.emplace_back([&, c] {
                // One client object per thread, so each thread keeps a connection of its own.
                httplib::Client client("127.0.0.1", port);
                client.set_keep_alive(true);
                // The query must arrive exactly as it was signed; encoding it a second time could
                // change it.
                client.set_url_encode(false);
                // The flag is read only between requests, so a client always finishes the one it
                // has under way.
                for (int64_t i = 0; !done; ++i) {
                    // The source makes every change distinct: client 3's eighth request carries
                    // "3_7". Each request is also signed afresh.
                    const auto request = target("/api/extApi/sign/user/data/change",
                        {{"userId", user}, {"dataKey", app.currency}, {"value", "1"},
                            {"source", std::to_string(c) + "_" + std::to_string(i)}, {"type", "increase"}});
                    auto result = client.Get(request.c_str());
                    // An empty result means that the transport failed. An answer counts as a
                    // change only if its body holds this exact text, without a space after the
                    // colon.
                    if (result && result->body.find("\"code\":0") != std::string::npos) {
                        ++changes;
                    } else {
                        ++failures;
                    }
                }
            });
        }
        const auto wal = std::filesystem::path(db.string() + "-wal");
        std::uintmax_t largest = 0;
        const auto start = Clock::now();
        // Samples every 20 ms, at most about 3000 times in 60 seconds, so a peak between two
        // samples can be missed.
        while (Clock::now() - start < std::chrono::seconds(seconds)) {
            largest = std::max(largest, SizeOf(wal));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // A copy taken under load stands for the files a kill leaves behind.
        std::filesystem::copy_file(db, dir / "copy.sqlite3");
        // SQLite finds a log by its name beside the database, so the copy's log must be called
        // "copy.sqlite3-wal" to be replayed on opening.
        std::filesystem::copy_file(wal, dir / "copy.sqlite3-wal");
        // Measured before the copy is opened, because SQLite may remove the log when the last
        // connection closes.
        const std::uintmax_t copied = SizeOf(dir / "copy.sqlite3-wal");
        // Clients end before the front stops; otherwise their last requests would be counted as
        // failures.
        done = true;
        for (auto& client : clients) {
            client.join();
        }
        // Read after the joins, so the time covers the requests that finished late as well as the
        // copying, the same span over which changes were counted.
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        // Read while the database is still open, since a clean close can delete the log.
        const std::uintmax_t last = SizeOf(wal);
        front.Stop();
        serving.join();

        const auto opening = Clock::now();
        {
            // SQLite recovers the log at the first access, and the count makes sure that there is
            // one. The time is taken after the block, so it includes closing the copy.
            server::Database reopened((dir / "copy.sqlite3").string());
            auto connection = reopened.Acquire();
            auto row = connection->Prepare("SELECT COUNT(*) FROM ledger");
            row.Step();
        }
        const double openMs = std::chrono::duration<double, std::milli>(Clock::now() - opening).count();

        std::printf("%d clients, %d s of signed changes\n", kClients, seconds);
        std::printf("changes/s            %.0f (%lld failed)\n", static_cast<double>(changes) / elapsed,
            static_cast<long long>(failures.load()));
        std::printf("write-ahead log      largest %.1f MiB, last %.1f MiB\n", static_cast<double>(largest) / 1048576.0,
            static_cast<double>(last) / 1048576.0);
        std::printf("open after a kill    %.1f ms (log of %.1f MiB)\n", openMs, static_cast<double>(copied) / 1048576.0);
    }
    server::ServerLog::Shutdown();
    return 0;
}
