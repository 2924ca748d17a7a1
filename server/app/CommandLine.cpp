/*
 * Turns the arguments into a ServerOptions and runs either the server or one admin command on it.
 * CLI11 fills the options, and a few local strings for the admin commands' arguments, in one
 * parse; run() then asks which command was parsed and calls it. The order after the parse matters:
 * signals are blocked before the log is installed, the log is installed before the storage
 * variables are read, since that step may warn, and it is shut down after the run. For the
 * database and the seed a flag wins over the environment, and the environment over the service's
 * file.
 */
#include "server/app/CommandLine.h"

#include "server/app/AdminCommand.h"
#include "server/app/EnvironmentFile.h"
#include "server/app/ServerLog.h"
#include "server/app/ServerRunner.h"

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <iostream>
#include <utility>

namespace parkfuse::server {
namespace {

// Given to the server and to each admin command alike. Their variables are read after the parse
// (StorageFromEnvironment): CLI11 would let the server's variable overwrite an admin command's flag.
void AddStorageOptions(CLI::App& app, ServerOptions& options)
{
    // The server and the admin commands bind this flag to the same field, so it may stand before
    // or after "admin seed" with the same effect. Without it the field stays empty, which later
    // means the default of DatabasePath().
    app.add_option("--db", options.db, "SQLite file (default: server.sqlite3 in the data folder) or postgresql:// URL; PARKFUSE_SERVER_DB")
        ->option_text("FILE");
    app.add_option("--seed", options.seed, "seed file (default: the one shipped with the server); PARKFUSE_SERVER_SEED_FILE")
        ->option_text("FILE");
}

// Pointers to members let one loop look up a variable by name and fill the matching field. Another
// storage variable needs a row here and a flag above.
constexpr std::pair<const char*, std::string ServerOptions::*> kStorageVariables[] = {
    {"PARKFUSE_SERVER_DB", &ServerOptions::db},
    {"PARKFUSE_SERVER_SEED_FILE", &ServerOptions::seed},
};

// What no flag gave, from the environment; then, for admin commands, from the environment file
// the service's unit reads too, so that they act on the service's database by default.
void StorageFromEnvironment(ServerOptions& options, bool admin)
{
    // An empty field means that no flag gave it: with --db a.sqlite3 and
    // PARKFUSE_SERVER_DB=b.sqlite3 the field keeps a.sqlite3. A variable that is set but empty
    // leaves the field empty, so the file below can still fill it.
    for (const auto& [name, field] : kStorageVariables) {
        const char* value = std::getenv(name);
        if ((options.*field).empty() && value != nullptr) {
            options.*field = value;
        }
    }
    if (!admin) {
        return;
    }
    const std::string path = EnvironmentFile::InstalledPath();
    std::string error;
    const auto values = EnvironmentFile::Read(path, error);
    // A missing file, or no path at all in the build tree, gives an empty map and no warning. Only
    // a file that is there but cannot be read ends up here, and the command then goes on with what
    // flags and environment gave.
    if (!values) {
        spdlog::warn("{}: the service's database is not the default", error);
        return;
    }
    for (const auto& [name, field] : kStorageVariables) {
        const auto it = values->find(name);
        if ((options.*field).empty() && it != values->end()) {
            options.*field = it->second;
            spdlog::debug("{} from {}", name, path);
        }
    }
}

} // namespace

int CommandLine::Main(int argc, char** argv)
{
    // CLI11 keeps references to these fields, and to name, value and clearPassword below, and
    // writes to them during parse(), so they must outlive it. What the struct starts with is the
    // default of each flag not given.
    ServerOptions options;
    CLI::App app("parkfuse-server: the reference backend of Parkfuse", "parkfuse-server");
    app.set_help_flag("-h,--help", "print this help and exit");
    app.set_version_flag("--version", std::string("parkfuse-server ") + PARKFUSE_VERSION)
        ->description("print the version and exit");
    // CLI11 reads the variable only when the flag is absent. The text is not checked here:
    // ServerRunner::Run splits it and returns 2 when it is not HOST:PORT.
    app.add_option("--listen", options.listen,
                   "address to listen on (default 127.0.0.1:8787; port 0 picks one); PARKFUSE_SERVER_LISTEN")
        ->envname("PARKFUSE_SERVER_LISTEN")
        ->option_text("HOST:PORT");
    app.add_option("--console-listen", options.consoleListen,
           "the operator's console's address (default 127.0.0.1:8788), served only when a console password is set"
           " (PARKFUSE_CONSOLE_PASSWORD or admin console-password); PARKFUSE_CONSOLE_LISTEN")
        ->envname("PARKFUSE_CONSOLE_LISTEN")
        ->option_text("HOST:PORT");
    app.add_option("--app-secret", options.appSecrets, "override the seed's application keys; PARKFUSE_SERVER_APP_SECRET")
        ->envname("PARKFUSE_SERVER_APP_SECRET")
        ->option_text("APPKEY=SECRET,...");
    // The help shows the number worked out for this machine: 2 usable cores give 4, 8 give 8, 64
    // give 16. The range for the flag is wider than the one for the default, but refuses 0.
    app.add_option("--threads", options.threads,
           "database worker threads (default: one per core, at least 4 and at most 16; here "
               + std::to_string(ServerOptions::DefaultWorkers()) + ")")
        ->check(CLI::Range(1, 1024))
        ->option_text("N");
    app.add_option("--io-threads", options.ioThreads,
           "network threads (default: one per core, at least 2 and at most 16; here "
               + std::to_string(ServerOptions::DefaultIoThreads()) + ")")
        ->check(CLI::Range(1, 64))
        ->option_text("N");
    // At least 1 here, whereas the limit per address below accepts 0 as no limit.
    app.add_option("--max-connections", options.maxConnections,
           "open connections at most; a stalled request (slowest first), else the oldest new one, else the longest"
           " idle makes room for a new one (default 1000)")
        ->check(CLI::Range(1, 1'000'000))
        ->option_text("N");
    app.add_option("--max-connections-per-address", options.maxPerAddress,
           "open connections of one client address (IPv6: of one /64) at most; a new one takes the place of one of"
           " its own; 0: no limit (default 256; raise it behind a proxy)")
        ->check(CLI::Range(0, 1'000'000))
        ->option_text("N");
    // FrontOptions() later cuts the seconds to whole milliseconds; the lower bound of 0.05 becomes
    // 50 ms, so a timeout can never turn into zero.
    app.add_option("--request-timeout", options.requestTimeout,
           "seconds for a whole request, from its first byte (default 10)")
        ->check(CLI::Range(0.05, 3600.0))
        ->option_text("SECONDS");
    app.add_option("--idle-timeout", options.idleTimeout, "seconds a connection may wait between requests (default 5)")
        ->check(CLI::Range(0.05, 3600.0))
        ->option_text("SECONDS");
    // The upper bound, 64 << 20, is 67,108,864 bytes.
    app.add_option("--max-save-bytes", options.maxSaveBytes,
           "the largest cloud save a player may upload, in bytes (default 262144)")
        ->check(CLI::Range(size_t{1024}, size_t{64} << 20))
        ->option_text("BYTES");
    app.add_option("--first-byte-timeout", options.firstByteTimeout,
           "seconds a new connection may take to send the first byte of its request (default 2)")
        ->check(CLI::Range(0.05, 3600.0))
        ->option_text("SECONDS");
    // Zero is allowed: the first pause would then already end after the deadline, so
    // OpenWhenReachable throws on the first failure.
    app.add_option("--db-wait", options.dbWait,
           "seconds to wait, with growing pauses, for a PostgreSQL database that cannot be reached at start"
           " (default 60; 0: fail at once)")
        ->check(CLI::Range(0.0, 86400.0))
        ->option_text("SECONDS");
    app.add_option("--log-level", options.logLevel, "trace, debug, info, warn, error or off (default info)")
        ->option_text("LEVEL");
    app.add_option("--tables", options.tables,
           "the game's Data folder, whose tables the earning rules read (default: the game's assets shipped"
           " beside the server); PARKFUSE_SERVER_TABLES")
        ->envname("PARKFUSE_SERVER_TABLES")
        ->option_text("DIR");
    app.footer("Prints \"listening on http://HOST:PORT\" when ready, answers /healthz, logs to standard error and\n"
               "stops cleanly on SIGTERM. The data folder is $XDG_DATA_HOME/parkfuse, by default\n"
               "~/.local/share/parkfuse. More in parkfuse-server(8).");
    AddStorageOptions(app, options);

    CLI::App* admin = app.add_subcommand("admin",
        "operate on the database: seed, accounts, settings, set, rules, console-password, block, unblock, migrate, export,"
        " import");
    // Exactly one command must follow "admin"; none or two are parse errors. The dispatch in run()
    // relies on this.
    admin->require_subcommand(1);
    // Shared by the commands' positional arguments, which works because just one command is
    // parsed. A key, application or user id goes to name; a setting's value or a file goes to
    // value.
    std::string name;
    std::string value;
    CLI::App* seed = admin->add_subcommand("seed", "apply the seed file again");
    CLI::App* accounts = admin->add_subcommand("accounts", "list accounts and their balances");
    CLI::App* settings = admin->add_subcommand("settings", "list the settings");
    CLI::App* set = admin->add_subcommand("set", "change a setting");
    set->add_option("KEY", name, "forceVersion, updateUrl, closeGlobalDraw, inviteUrl, ...")->required();
    set->add_option("VALUE", value, "the new value")->required();
    CLI::App* rules = admin->add_subcommand("rules", "list the earning rules' settings, or change one application's");
    // Neither argument is required, so a plain "admin rules" passes two empty strings on to
    // Rules().
    rules->add_option("APPKEY", name, "the application");
    rules->add_option("VALUE", value, "hold or refuse (what a broken rule does), on or off (the rules)");
    CLI::App* password = admin->add_subcommand("console-password",
        "set the console password from the first line of standard input (stored as a salted hash)");
    bool clearPassword = false;
    password->add_flag("--clear", clearPassword, "remove the password: the console is off");
    CLI::App* block = admin->add_subcommand("block", "put an account on the black list");
    CLI::App* unblock = admin->add_subcommand("unblock", "take an account off the black list");
    block->add_option("USERID", name, "the account's user id")->required();
    unblock->add_option("USERID", name, "the account's user id")->required();
    CLI::App* migrate = admin->add_subcommand("migrate", "bring the database schema up to date, nothing else");
    CLI::App* exportCommand = admin->add_subcommand("export", "write the whole database to a file");
    CLI::App* importCommand = admin->add_subcommand("import", "fill an empty database (e.g. PostgreSQL) from an export");
    exportCommand->add_option("FILE", value, "the export file to write")->required();
    importCommand->add_option("FILE", value, "an export file")->required();
    // Repeats the storage flags on each command so that they are accepted after its name. A new
    // command belongs in this list and in the dispatch below.
    for (CLI::App* command :
        {seed, accounts, settings, set, rules, password, block, unblock, migrate, exportCommand, importCommand}) {
        AddStorageOptions(*command, options);
    }

    // CLI11 also reports --help and --version by throwing; exit() prints the text and gives 0 for
    // those two, another code for a real error. Signals and log are still untouched at this point.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    }

    // A new thread inherits the mask of the one that starts it, so blocking here covers the log's
    // thread as well. Admin commands keep the usual signal handling, so Ctrl-C ends them.
    if (!admin->parsed()) {
        // Before the log's thread starts, so that it never takes a SIGTERM meant for the wait.
        ServerRunner::BlockSignals();
    }
    // Logs go to standard error; standard output carries the ready line and admin reports.
    ServerLog::Install(options.logLevel);
    StorageFromEnvironment(options, admin->parsed());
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
            if (rules->parsed()) {
                return command.Rules(name, value);
            }
            if (password->parsed()) {
                // Reading standard input keeps the password out of the process list and the
                // shell's history.
                return command.ConsolePassword(std::cin, clearPassword);
            }
            if (migrate->parsed()) {
                return command.Migrate();
            }
            if (exportCommand->parsed()) {
                return command.Export(value);
            }
            if (importCommand->parsed()) {
                return command.Import(value);
            }
            // Only block and unblock are left here, so block->parsed() is true for the one and
            // false for the other.
            return command.Block(name, block->parsed());
        }
        // Without this, a failed start such as the database error that OpenWhenReachable rethrows
        // would leave Main and skip the log's shutdown.
        try {
            return ServerRunner::Run(options);
        } catch (const std::exception& error) {
            spdlog::error("{}", error.what());
            return 1;
        }
    };
    // All the returns in the lambda meet here, so lines still gathered in memory are written
    // whatever the outcome.
    const int code = run();
    ServerLog::Shutdown();
    return code;
}

} // namespace parkfuse::server
