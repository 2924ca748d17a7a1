// Signed "data/query" requests against the server core on loopback: requests per second
// from a bundled keep-alive client (one connection per benchmark thread), and, when wrk is
// installed, wrk's figures with 4 threads and 64 connections (requests/s and p99).
#include "engine/net/SignedQuery.h"
#include "server/api/ApiServer.h"
#include "server/api/ApiService.h"
#include "server/app/ServerLog.h"
#include "server/db/Database.h"
#include "server/seed/Seed.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

using namespace parkfuse;

class BenchServer {
public:
    BenchServer()
    {
        char pattern[] = "/tmp/parkfuse-bench-XXXXXX";
        mDir = mkdtemp(pattern);
        const auto seed = server::Seed::Load(PARKFUSE_SERVER_SEED);
        mApp = seed.apps.front();
        mDatabase = std::make_unique<server::Database>(mDir + "/server.sqlite3");
        seed.ApplyTo(*mDatabase);
        mService = std::make_unique<server::ApiService>(*mDatabase, server::AppRegistry(seed.apps));
        mServer = std::make_unique<server::ApiServer>(*mService, server::ApiServer::Options{64, 1024});
        mPort = mServer->Bind("127.0.0.1", 0);
        mServing = std::thread([this] { mServer->Run(); });
        while (!mServer->IsRunning()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const auto reply = mService->Handle("/api/extApi/sign/register", SignedQuery({}, false));
        mUserId = reply.data.value("userId", "");
        mService->Handle("/api/extApi/sign/user/data/change",
            SignedQuery({{"dataKey", "pfDiamond"}, {"value", "1234"}, {"source", "bench"}, {"type", "increase"}}));
    }

    ~BenchServer()
    {
        mServer->Stop();
        mServing.join();
        mServer.reset();
        mService.reset();
        mDatabase.reset();
        std::filesystem::remove_all(mDir);
    }

    // The envelope of the game client around params, signed with the current time.
    std::string SignedQuery(const net::QueryParams& params, bool withUser = true) const
    {
        net::QueryParams all{{"timestamp", std::to_string(server::ApiService::SystemNow())},
            {"appKey", mApp.appKey}, {"version", "1.0.0"}};
        if (withUser) {
            all.emplace_back("userId", mUserId);
        }
        all.insert(all.end(), params.begin(), params.end());
        return net::SignedQuery::Build(all, mApp.secret);
    }

    std::string QueryTarget() const
    {
        return "/api/extApi/sign/user/data/query?" + SignedQuery({{"dataKey", "pfDiamond"}});
    }

    int Port() const { return mPort; }

private:
    std::string mDir;
    server::AppInfo mApp;
    std::unique_ptr<server::Database> mDatabase;
    std::unique_ptr<server::ApiService> mService;
    std::unique_ptr<server::ApiServer> mServer;
    std::thread mServing;
    int mPort = 0;
    std::string mUserId;
};

BenchServer* gServer = nullptr;

void BM_SignedQuery(benchmark::State& state)
{
    httplib::Client client("127.0.0.1", gServer->Port());
    client.set_keep_alive(true);
    client.set_url_encode(false);
    int64_t failures = 0;
    for (auto _ : state) {
        // Signed per request, as the game does.
        auto result = client.Get(gServer->QueryTarget().c_str());
        if (!result || result->status != 200 || result->body.find("\"code\":0") == std::string::npos) {
            ++failures;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["failures"] = static_cast<double>(failures);
}
BENCHMARK(BM_SignedQuery)->Threads(1)->Threads(4)->Threads(64)->UseRealTime()->MinTime(2.0);

void RunWrk()
{
    if (std::system("command -v wrk >/dev/null 2>&1") != 0) {
        std::puts("wrk not installed: skipping the wrk run");
        return;
    }
    // A read may be repeated within the time stamp window, so one signed query serves all.
    const std::string command = "wrk -t4 -c64 -d10s --latency 'http://127.0.0.1:" + std::to_string(gServer->Port())
        + gServer->QueryTarget() + "'";
    std::puts("== wrk -t4 -c64 -d10s --latency (signed data/query)");
    std::fflush(stdout);
    if (std::system(command.c_str()) != 0) {
        std::puts("wrk failed");
    }
}

} // namespace

int main(int argc, char** argv)
{
    // PARKFUSE_BENCH_LOG=1 measures with the server's request log on (send stderr to a file).
    server::ServerLog::Install(std::getenv("PARKFUSE_BENCH_LOG") != nullptr ? "info" : "warn");
    {
        BenchServer server;
        gServer = &server;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        RunWrk();
        gServer = nullptr;
    }
    server::ServerLog::Shutdown();
    return 0;
}
