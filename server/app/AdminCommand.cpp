/*
 * Carries out the operator's commands on the store, each ending in an exit code: 0 when done, 1
 * when refused or failed. All but Migrate pass a lambda to WithDatabase, which opens the database,
 * runs the lambda and turns an exception into an error line and a 1, so the lambdas may throw
 * freely. They capture by reference or through this, which holds because they run before the
 * method returns.
 */
#include "server/app/AdminCommand.h"

#include "server/app/ServerRunner.h"
#include "server/console/PasswordHash.h"
#include "server/db/Database.h"
#include "server/db/StoreTransfer.h"
#include "server/rules/RuleSettings.h"
#include "server/seed/Seed.h"
#include "server/store/AccountStore.h"
#include "server/store/Amount.h"
#include "server/store/BalanceStore.h"
#include "server/store/ConsolePasswordStore.h"
#include "server/store/SettingsStore.h"
#include "server/store/WithdrawalStore.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <istream>
#include <ostream>

namespace parkfuse::server {
namespace {

// Runs an admin action on the seeded database; a bad seed or database is reported, not thrown.
// A command is over in moments: its own commits keep the log short, with no thread for it.
int WithDatabase(const ServerOptions& options, std::ostream& err, const std::function<int(Database&)>& action)
{
    try {
        const auto seed = Seed::Load(options.SeedPath());
        auto database = ServerRunner::OpenSeeded(options, seed, LogKeeping::ByWriters);
        // Called inside the try, so what the action throws is reported too. The reference it gets
        // is good only during the call.
        return action(*database);
    } catch (const std::exception& error) {
        err << "error: " << error.what() << '\n';
        return 1;
    }
}

} // namespace

int AdminCommand::Seed()
{
    return WithDatabase(mOptions, mErr, [this](Database& database) {
        // Before :: a name is looked up among types and namespaces only, so Seed is the class here
        // and not this method.
        const auto seed = Seed::Load(mOptions.SeedPath());
        seed.ApplyTo(database);
        mOut << "seeded " << database.Path() << " from " << mOptions.SeedPath() << ": "
             << seed.catalogue.products.size() << " products, " << seed.catalogue.countries.size()
             << " countries, " << seed.catalogue.adAccounts.size() << " ad accounts, "
             << seed.catalogue.promotions.size() << " promotions\n";
        return 0;
    });
}

// Prints a line for each account, such as "u1 app=a invite=c from=- invited=0 pending=2 BLOCKED",
// with its balances after that. Pending withdrawals and balances are queried account by account.
int AdminCommand::Accounts()
{
    return WithDatabase(mOptions, mErr, [this](Database& database) {
        BalanceStore balances(database);
        WithdrawalStore withdrawals(database);
        const auto accounts = AccountStore(database).List();
        for (const auto& account : accounts) {
            mOut << account.userId << " app=" << account.appKey << " invite=" << account.inviteCode
                 << " from=" << (account.fromInviteCode.empty() ? "-" : account.fromInviteCode)
                 << " invited=" << account.inviteAmount << " pending=" << withdrawals.CountPending(account.userId)
                 << (account.blocked ? " BLOCKED" : "");
            for (const auto& balance : balances.List(account.userId)) {
                mOut << ' ' << balance.currency << '=' << Amount::ToText(balance.amount);
            }
            mOut << '\n';
        }
        mOut << accounts.size() << " accounts\n";
        return 0;
    });
}

int AdminCommand::Settings()
{
    return WithDatabase(mOptions, mErr, [this](Database& database) {
        for (const auto& [name, value] : SettingsStore(database).Load().Entries()) {
            mOut << name << '=' << value << '\n';
        }
        return 0;
    });
}

int AdminCommand::Set(const std::string& name, const std::string& value)
{
    return WithDatabase(mOptions, mErr, [&](Database& database) {
        // The store judges the name and value, and returns a text only when it refuses them.
        if (auto error = SettingsStore(database).Set(name, value)) {
            mErr << "error: " << *error << '\n';
            return 1;
        }
        mOut << name << '=' << value << '\n';
        return 0;
    });
}

// Works in three ways: no app lists every application of the seed, whatever the value; an app
// alone shows its settings; an app with a value changes one field. With on and hold stored,
// "refuse" stores the new action and leaves on as it is.
int AdminCommand::Rules(const std::string& appKey, const std::string& value)
{
    return WithDatabase(mOptions, mErr, [&](Database& database) {
        RuleSettingsStore store(database);
        const auto seed = Seed::Load(mOptions.SeedPath());
        // Reads the store each time, so after a change it shows what was stored, not what was
        // asked.
        auto print = [&](const std::string& key) {
            const RuleSettings settings = store.Of(key);
            mOut << key << " rules=" << (settings.on ? "on" : "off") << " action="
                 << RuleSettings::NameOf(settings.action) << '\n';
        };
        if (appKey.empty()) {
            for (const auto& app : seed.apps) {
                print(app.appKey);
            }
            return 0;
        }
        // Without this check, settings could be stored under a mistyped key.
        if (!AppRegistry(seed.apps).Find(appKey)) {
            mErr << "error: the seed lists no application " << appKey << '\n';
            return 1;
        }
        // Starts from the stored settings, so the field that is not named keeps its value when
        // both are written back.
        RuleSettings settings = store.Of(appKey);
        if (value.empty()) {
            print(appKey);
            return 0;
        }
        if (const auto action = RuleSettings::ActionNamed(value)) {
            settings.action = *action;
        } else if (value == "on" || value == "off") {
            settings.on = value == "on";
        } else {
            mErr << "error: the rules' value must be hold, refuse, on or off\n";
            return 1;
        }
        store.Set(appKey, settings);
        print(appKey);
        return 0;
    });
}

// The password is read and judged before the database is opened, so one that is too short changes
// nothing. With clear, the input is not read at all.
int AdminCommand::ConsolePassword(std::istream& in, bool clear)
{
    std::string password;
    if (!clear) {
        std::getline(in, password);
        // getline drops the line feed but keeps the carriage return of a CRLF line; hashed along,
        // it would make the password fail when typed. "1234567\r" counts as 7 and is refused.
        if (!password.empty() && password.back() == '\r') {
            password.pop_back();
        }
        if (password.size() < 8) {
            mErr << "error: the console password needs at least 8 characters\n";
            return 1;
        }
    }
    return WithDatabase(mOptions, mErr, [&](Database& database) {
        ConsolePasswordStore store(database);
        if (clear) {
            store.Clear();
            mOut << "console password removed; the console is off\n";
        } else {
            store.Save(PasswordHash::Make(password));
            mOut << "console password set\n";
        }
        return 0;
    });
}

int AdminCommand::Block(const std::string& userId, bool blocked)
{
    return WithDatabase(mOptions, mErr, [&](Database& database) {
        AccountStore(database).SetBlocked(userId, blocked);
        mOut << userId << (blocked ? " blocked\n" : " unblocked\n");
        return 0;
    });
}

// Opens the database directly, so it needs no seed file and applies none; opening it is what runs
// the migrations.
int AdminCommand::Migrate()
{
    try {
        Database database(mOptions.DatabasePath());
        mOut << database.Path() << ": " << database.Migrated() << " migrations applied\n";
        return 0;
    } catch (const std::exception& error) {
        mErr << "error: " << error.what() << '\n';
        return 1;
    }
}

int AdminCommand::Export(const std::string& path)
{
    return WithDatabase(mOptions, mErr, [&](Database& database) {
        // Written aside and renamed, so a failed export never leaves a file that looks whole.
        const std::string partial = path + ".partial";
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        if (!file) {
            mErr << "error: cannot write " << path << '\n';
            return 1;
        }
        try {
            const int64_t rows = StoreTransfer::Export(database, file);
            // Closing first passes the buffered bytes on before the file takes its final name. The
            // rename replaces a file already at path.
            file.close();
            std::filesystem::rename(partial, path);
            mOut << "exported " << rows << " rows of " << database.Path() << " to " << path << '\n';
            return 0;
        } catch (...) {
            // The error code keeps remove from throwing, so the first error is the one rethrown
            // and reported by WithDatabase.
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            throw;
        }
    });
}

int AdminCommand::Import(const std::string& path)
{
    return WithDatabase(mOptions, mErr, [&](Database& database) {
        std::ifstream file(path, std::ios::binary);
        // Tested before the import starts, so a wrong path imports nothing.
        if (!file) {
            mErr << "error: cannot read " << path << '\n';
            return 1;
        }
        const int64_t rows = StoreTransfer::Import(database, file);
        mOut << "imported " << rows << " rows from " << path << " into " << database.Path() << '\n';
        return 0;
    });
}

} // namespace parkfuse::server
