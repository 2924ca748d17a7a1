/*
 * Runs the server from its checks to its stop. Run() validates the addresses, loads seed and
 * tables, opens the database, serves on a second thread and keeps the main thread waiting for a
 * signal. SIGTERM is the one way to the shutdown: the serving thread and a failed console send it
 * to this process themselves. For that the signals must be blocked before any thread starts, or
 * one of them would end the process instead of waking the wait.
 */
#include "server/app/ServerRunner.h"

#include "server/api/ApiServer.h"
#include "server/api/ApiService.h"
#include "server/console/ConsoleLauncher.h"
#include "server/db/Database.h"
#include "server/rules/RuleBook.h"
#include "server/rules/RuleSettings.h"
#include "server/db/DatabaseError.h"
#include "server/seed/Seed.h"
#include "server/store/SettingsStore.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <pthread.h>
#include <unistd.h>

namespace parkfuse::server {
namespace {

// The pause doubles after each failure up to the longest: 50, 100, 200, 400, 800, 1600, then 2000
// ms.
constexpr auto kFirstDatabasePause = std::chrono::milliseconds(50);
constexpr auto kLongestDatabasePause = std::chrono::milliseconds(2000);

} // namespace

std::unique_ptr<Database> ServerRunner::OpenSeeded(
    const ServerOptions& options, const Seed& seed, LogKeeping keeping)
{
    const std::string location = options.DatabasePath();
    const std::filesystem::path path = location;
    // SQLite creates a missing file but not its folder. A bare file name has no parent and needs
    // none.
    if (!Database::IsPostgresUrl(location) && path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    auto database = std::make_unique<Database>(location, keeping);
    // The seed goes only into a database that has not had it, so a restart does not apply it
    // again.
    if (!SettingsStore(*database).IsSeeded()) {
        seed.ApplyTo(*database);
        spdlog::info("database seeded from {}", options.SeedPath());
    }
    return database;
}

std::unique_ptr<Database> ServerRunner::OpenWhenReachable(
    const ServerOptions& options, const Seed& seed, const sigset_t& signals)
{
    // PostgreSQL may still be starting (or failing over) when the server starts: wait for it
    // with growing pauses rather than exit, and stop waiting at once on SIGTERM or SIGINT.
    const auto start = std::chrono::steady_clock::now();
    const auto giveUp = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(options.dbWait));
    auto pause = kFirstDatabasePause;
    int attempts = 0;
    for (;;) {
        try {
            auto database = OpenSeeded(options, seed);
            if (attempts > 0) {
                spdlog::info("database reachable after {:.1f} s and {} attempts",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), attempts + 1);
            }
            return database;
        } catch (const DatabaseError& error) {
            // Only an unreachable database is worth another try; other errors go straight to the
            // caller. So does this one when the next try would begin after the deadline.
            if (!error.IsUnavailable() || std::chrono::steady_clock::now() + pause > giveUp) {
                throw;
            }
            // Warns at the first failure only, so a long wait does not fill the log.
            if (attempts == 0) {
                spdlog::warn("waiting up to {} s for the database at {}: {}", options.dbWait,
                    Database::Redacted(options.DatabasePath()), error.what());
            }
        }
        ++attempts;
        // timespec wants whole seconds and the rest in nanoseconds: 1600 ms becomes 1 s and
        // 600,000,000 ns.
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(pause);
        const timespec wait{static_cast<time_t>(seconds.count()),
            static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(pause - seconds).count())};
        // Serves as the sleep between tries: a blocked SIGTERM or SIGINT ends it early with its
        // number, while a timeout gives -1 and the loop goes on.
        if (const int signal = sigtimedwait(&signals, nullptr, &wait); signal > 0) {
            spdlog::info("stopping (signal {}) before the database was reachable", signal);
            return nullptr;
        }
        pause = std::min(pause * 2, kLongestDatabasePause);
    }
}

// The signals stay pending until a wait takes them, and threads started later inherit the mask.
// With SIGPIPE ignored, writing to a closed connection fails with an error instead of ending the
// process. Calling it twice does no harm.
sigset_t ServerRunner::BlockSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    return signals;
}

int ServerRunner::Run(const ServerOptions& options)
{
    std::string host;
    int port = 0;
    if (!options.ListenAddress(host, port)) {
        spdlog::error("--listen must be HOST:PORT, not {}", options.listen);
        return 2;
    }

    std::string consoleHost;
    int consolePort = 0;
    if (!options.ConsoleAddress(consoleHost, consolePort)) {
        spdlog::error("--console-listen must be HOST:PORT, not {}", options.consoleListen);
        return 2;
    }
    // Port 0 is exempt, as the system then picks a separate port for each.
    if (consoleHost == host && consolePort == port && port != 0) {
        spdlog::error("the console must not share the players' address {}", options.listen);
        return 2;
    }

    const sigset_t signals = BlockSignals();

    const Seed seed = Seed::Load(options.SeedPath());
    AppRegistry apps(seed.apps);
    if (auto error = apps.OverrideSecrets(options.appSecrets)) {
        spdlog::error("{}", *error);
        return 2;
    }
    // One set of tables rules the game and the server: the game's own, read at every start.
    auto rules = std::make_shared<const RuleBook>(GameTables::Load(options.TablesPath()));
    spdlog::info("earning rules read the game's tables in {}", options.TablesPath());
    auto database = OpenWhenReachable(options, seed, signals);
    // Null means that a signal ended the wait, which is an ordinary stop and no failure.
    if (!database) {
        return 0;
    }
    // An application new to this database (or a database older than the rules) starts with the
    // seed's rule settings; those an operator changed stay.
    for (const auto& [appKey, settings] : seed.rules) {
        RuleSettingsStore(*database).Adopt(appKey, settings);
    }
    // Locals are destroyed in reverse order, so the server goes before the service, and the
    // service before the database it was given.
    ApiService service(*database, std::move(apps), {}, std::move(rules));
    ApiServer server(service, options.FrontOptions());
    // With port 0 this is the port the system picked, which the ready line must show.
    const int bound = server.Bind(host, port);

    std::atomic<bool> served = true;
    std::atomic<bool> finished = false;
    std::thread serving([&] {
        served = server.Run();
        finished = true;
        // Wakes the signal wait when the server ends by itself.
        kill(getpid(), SIGTERM);
    });
    // Holds back the ready line until the server runs. The test of finished keeps this from
    // looping forever if Run() returns early.
    while (!server.IsRunning() && !finished) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    spdlog::info("parkfuse-server {} listening on {}:{} (database {})", PARKFUSE_VERSION, host, bound,
        database->Path());
    std::printf("listening on http://%s:%d\n", host.c_str(), bound);
    // Standard output is buffered when it goes to a pipe, so a program waiting for the ready line
    // would not see it without this.
    std::fflush(stdout);
    ConsoleLauncher console;
    bool consoleFailed = false;
    if (std::string hash = ConsoleLauncher::PasswordHash(*database); hash.empty()) {
        spdlog::info("console off: no console password set");
    } else {
        try {
            const int consoleBound = console.Start(*database, std::move(hash), consoleHost, consolePort, options.FrontOptions());
            spdlog::info("console listening on {}:{}", consoleHost, consoleBound);
            std::printf("console on http://%s:%d\n", consoleHost.c_str(), consoleBound);
            std::fflush(stdout);
        } catch (const std::exception& error) {
            spdlog::error("console: {}", error.what());
            consoleFailed = true;
            // The signal is blocked, so it stays pending until sigwait below takes it; the server
            // then stops in the usual way and the exit code is 1.
            kill(getpid(), SIGTERM);
        }
    }

    int signal = 0;
    sigwait(&signals, &signal);
    spdlog::info("stopping (signal {})", signal);
    // A stop that comes before the accept loop has started is repeated until it ends.
    while (!finished) {
        server.Stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // After the join the serving thread no longer touches served or finished, which live on this
    // stack.
    serving.join();
    console.Stop();
    spdlog::info("stopped");
    return served && !consoleFailed ? 0 : 1;
}

} // namespace parkfuse::server
