#include "server/app/CommandLine.h"

#include "server/app/AdminCommand.h"
#include "server/app/ServerLog.h"
#include "server/app/ServerRunner.h"

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include <iostream>

namespace parkfuse::server {
namespace {

void AddStorageOptions(CLI::App& app, ServerOptions& options)
{
    app.add_option("--db", options.db, "database file (default: server.sqlite3 in the data folder)")
        ->envname("PARKFUSE_SERVER_DB");
    app.add_option("--seed", options.seed, "seed file (default: the one shipped with the server)")
        ->envname("PARKFUSE_SERVER_SEED_FILE");
}

} // namespace

int CommandLine::Main(int argc, char** argv)
{
    ServerOptions options;
    CLI::App app("parkfuse-server: the reference backend of Parkfuse");
    app.set_version_flag("--version", std::string(PARKFUSE_VERSION));
    app.add_option("--listen", options.listen, "address to listen on, HOST:PORT (port 0 picks one)")
        ->envname("PARKFUSE_SERVER_LISTEN");
    app.add_option("--app-secret", options.appSecrets, "override application keys: APPKEY=SECRET,...")
        ->envname("PARKFUSE_SERVER_APP_SECRET");
    app.add_option("--threads", options.threads, "database worker threads")->check(CLI::Range(1, 1024));
    app.add_option("--io-threads", options.ioThreads, "network threads")->check(CLI::Range(1, 64));
    app.add_option("--max-connections", options.maxConnections, "open connections at most; idle ones make room")
        ->check(CLI::Range(1, 1'000'000));
    app.add_option("--request-timeout", options.requestTimeout, "seconds for a whole request, from its first byte")
        ->check(CLI::Range(0.05, 3600.0));
    app.add_option("--idle-timeout", options.idleTimeout, "seconds a connection may wait between requests")
        ->check(CLI::Range(0.05, 3600.0));
    app.add_option("--log-level", options.logLevel, "trace, debug, info, warn, error or off");
    AddStorageOptions(app, options);

    CLI::App* admin = app.add_subcommand("admin", "operate on the database");
    admin->require_subcommand(1);
    std::string name;
    std::string value;
    CLI::App* seed = admin->add_subcommand("seed", "apply the seed file again");
    CLI::App* accounts = admin->add_subcommand("accounts", "list accounts and their balances");
    CLI::App* settings = admin->add_subcommand("settings", "list the settings");
    CLI::App* set = admin->add_subcommand("set", "change a setting");
    set->add_option("KEY", name, "forceVersion, updateUrl, closeGlobalDraw, inviteUrl, ...")->required();
    set->add_option("VALUE", value)->required();
    CLI::App* block = admin->add_subcommand("block", "put an account on the black list");
    CLI::App* unblock = admin->add_subcommand("unblock", "take an account off the black list");
    block->add_option("USERID", name)->required();
    unblock->add_option("USERID", name)->required();
    for (CLI::App* command : {seed, accounts, settings, set, block, unblock}) {
        AddStorageOptions(*command, options);
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    }

    if (!admin->parsed()) {
        // Before the log's thread starts, so that it never takes a SIGTERM meant for the wait.
        ServerRunner::BlockSignals();
    }
    // Logs go to standard error; standard output carries the ready line and admin reports.
    ServerLog::Install(options.logLevel);
    auto run = [&] {
        if (admin->parsed()) {
            AdminCommand command(options, std::cout, std::cerr);
            if (seed->parsed()) {
                return command.Seed();
            }
            if (accounts->parsed()) {
                return command.Accounts();
            }
            if (settings->parsed()) {
                return command.Settings();
            }
            if (set->parsed()) {
                return command.Set(name, value);
            }
            return command.Block(name, block->parsed());
        }
        try {
            return ServerRunner::Run(options);
        } catch (const std::exception& error) {
            spdlog::error("{}", error.what());
            return 1;
        }
    };
    const int code = run();
    ServerLog::Shutdown();
    return code;
}

} // namespace parkfuse::server
