// The backend's HTTP front under wrk (4 threads, 64 connections, 10 s each), in one run:
// signed "data/query" requests on the Boost.Beast front, a trivial handler on the same front
// with the same tuning (answered on the network thread, as the reads are), and the same two on
// the former cpp-httplib front with its tuning (TCP_NODELAY, backlog 1024, keep-alive, 64
// threads). Requests a second, p50 and p99. The front has the server's default network threads.
// PARKFUSE_BENCH_SECONDS changes the length of each run, PARKFUSE_BENCH_ROUNDS the number
// of rounds (2); PARKFUSE_BENCH_LOG=1 keeps the request log on (send standard error to a file).
#include "engine/net/SignedQuery.h"
#include "server/api/ApiServer.h"
#include "server/api/ApiService.h"
#include "server/app/ServerLog.h"
#include "server/app/ServerOptions.h"
#include "server/db/Database.h"
#include "server/http/HttpFront.h"
#include "server/http/HttpHandler.h"
#include "server/seed/Seed.h"

#include "bench/support/TrivialFronts.h"

#include "../tests/support/TempFolder.h"

#include <spdlog/spdlog.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace parkfuse;

using bench::HttplibFront;
using bench::kTrivialBody;
using bench::TrivialHandler;

// A front of ours serving in the background.
template <class Front>
class Serving {
public:
    // Builds the front from whatever arguments it takes, so one template serves both HttpFront and
    // ApiServer. Port 0 asks the system for a free port, and Bind gives back the one it got.
    template <class... Args>
    explicit Serving(Args&&... args) : mFront(std::forward<Args>(args)...)
    {
        mPort = mFront.Bind("127.0.0.1", 0);
        mThread = std::thread([this] { mFront.Run(); });
        while (!mFront.IsRunning()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~Serving()
    {
        // Run is still serving on mThread, so the front has to be stopped before the join.
        mFront.Stop();
        mThread.join();
    }
    int Port() const { return mPort; }

private:
    Front mFront;
    int mPort = 0;
    std::thread mThread;
};

// Figures stay as the text wrk printed, units included. One that wrk did not print stays "-", so a
// failed run doesn't look like a measured zero.
struct WrkResult {
    std::string rate = "-";
    std::string p50 = "-";
    std::string p99 = "-";
    std::string errors;
};

// Returns all the command's output, or an empty string when it can't be started. Lines longer than
// the buffer come in pieces and are joined again by the appending.
std::string Run(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 512> line{};
        while (fgets(line.data(), line.size(), pipe) != nullptr) {
            output += line.data();
        }
        pclose(pipe);
    }
    return output;
}

// Blocks for the whole run. The single quotes keep the shell from acting on the "&" between query
// parameters, and 2>&1 brings wrk's own complaints into the parsed text.
WrkResult Wrk(int port, const std::string& target, int seconds)
{
    const std::string output = Run("wrk -t4 -c64 -d" + std::to_string(seconds) + "s --latency 'http://127.0.0.1:"
        + std::to_string(port) + target + "' 2>&1");
    WrkResult result;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        // The first word decides what a line is: "99%   2.10ms" puts "2.10ms" into p99. Lines that
        // match nothing are passed over.
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "50%") {
            words >> result.p50;
        } else if (first == "99%") {
            words >> result.p99;
        } else if (first == "Requests/sec:") {
            words >> result.rate;
        } else if (first == "Non-2xx" || first == "Socket") {
            // Error lines are kept whole, since their counts stand at different places in the
            // line.
            result.errors += line + "; ";
        }
    }
    return result;
}

} // namespace

int main()
{
    server::ServerLog::Install(std::getenv("PARKFUSE_BENCH_LOG") != nullptr ? "info" : "warn");
    if (std::system("command -v wrk >/dev/null 2>&1") != 0) {
        std::puts("wrk not installed (scripts/install-deps.sh installs it): nothing measured");
        return 0;
    }
    const char* length = std::getenv("PARKFUSE_BENCH_SECONDS");
    const int seconds = length != nullptr ? std::max(1, std::atoi(length)) : 10;
    {
        testing_support::TempFolder dir;
        const auto seed = server::Seed::Load(PARKFUSE_SERVER_SEED);
        const server::AppInfo app = seed.apps.front();
        server::Database database((dir / "server.sqlite3").string());
        seed.ApplyTo(database);
        server::ApiService service(database, server::AppRegistry(seed.apps));
        auto sign = [&](const net::QueryParams& params) {
            net::QueryParams all{{"timestamp", std::to_string(server::ApiService::SystemNow())},
                {"appKey", app.appKey}, {"version", "1.0.0"}};
            all.insert(all.end(), params.begin(), params.end());
            return net::SignedQuery::Build(all, app.secret);
        };
        const std::string user = service.Handle("/api/extApi/sign/register", sign({})).data.value("userId", "");
        service.Handle("/api/extApi/sign/user/data/change",
            sign({{"userId", user}, {"dataKey", app.currency}, {"value", "1234"}, {"source", "bench"},
                {"type", "increase"}}));
        // A read may be repeated within the time stamp window, so one signed query serves all.
        const std::string target =
            "/api/extApi/sign/user/data/query?" + sign({{"userId", user}, {"dataKey", app.currency}});

        server::HttpFront::Options options;
        options.ioThreads = server::ServerOptions::DefaultIoThreads();
        // PARKFUSE_BENCH_IO_THREADS and PARKFUSE_BENCH_WORKERS try other tunings.
        if (const char* io = std::getenv("PARKFUSE_BENCH_IO_THREADS")) {
            options.ioThreads = static_cast<size_t>(std::max(1, std::atoi(io)));
        }
        if (const char* workers = std::getenv("PARKFUSE_BENCH_WORKERS")) {
            options.workers = static_cast<size_t>(std::max(1, std::atoi(workers)));
        }
        std::printf("wrk -t4 -c64 -d%ds; Beast front with %zu network threads and %zu workers\n\n", seconds,
            options.ioThreads, options.workers);
        std::printf("%-34s %12s %10s %10s\n", "front and handler", "requests/s", "p50", "p99");
        auto report = [](const char* name, const WrkResult& result) {
            std::printf("%-34s %12s %10s %10s %s\n", name, result.rate.c_str(), result.p50.c_str(),
                result.p99.c_str(), result.errors.c_str());
            std::fflush(stdout);
        };
        // Rounds in turn, so that a busy machine weighs on every front alike.
        const char* rounds = std::getenv("PARKFUSE_BENCH_ROUNDS");
        const bool beastOnly = std::getenv("PARKFUSE_BENCH_BEAST_ONLY") != nullptr;
        for (int round = 0; round < (rounds != nullptr ? std::max(1, std::atoi(rounds)) : 2); ++round) {
            {
                TrivialHandler trivial(true);
                Serving<server::HttpFront> beast(trivial, options);
                report("Beast, trivial handler", Wrk(beast.Port(), target, seconds));
            }
            {
                Serving<server::ApiServer> beast(service, options);
                report("Beast, signed data/query", Wrk(beast.Port(), target, seconds));
            }
            if (beastOnly) {
                continue;
            }
            {
                HttplibFront before([](std::string_view) { return std::string(kTrivialBody); });
                report("cpp-httplib (before), trivial", Wrk(before.Port(), target, seconds));
            }
            {
                HttplibFront before([&](std::string_view request) {
                    const size_t mark = request.find('?');
                    return service.Handle(request.substr(0, mark), request.substr(mark + 1)).Body();
                });
                report("cpp-httplib (before), signed", Wrk(before.Port(), target, seconds));
            }
        }
    }
    server::ServerLog::Shutdown();
    return 0;
}
