#pragma once

#include "server/app/ServerOptions.h"

#include <iosfwd>
#include <string>

namespace parkfuse::server {

// The operator's commands on the database; each returns the process exit code and
// writes its report to out (errors to err).
class AdminCommand {
public:
    AdminCommand(const ServerOptions& options, std::ostream& out, std::ostream& err)
        : mOptions(options), mOut(out), mErr(err)
    {
    }

    // Applies the seed file again: settings, catalogue, ads, promotions, black list.
    int Seed();
    // Every account with its balances; never phone numbers or e-mail addresses.
    int Accounts();
    // Every setting and its value.
    int Settings();
    // Changes one setting (forceVersion, updateUrl, closeGlobalDraw, ...).
    int Set(const std::string& name, const std::string& value);
    // Lists every application's earning-rule settings (no app), or changes one: "hold" or
    // "refuse" is what a broken rule does, "on" or "off" switches the rules.
    int Rules(const std::string& appKey, const std::string& value);
    // Stores the salted hash of the first line of in as the console password, or removes it.
    int ConsolePassword(std::istream& in, bool clear);
    // Puts an account on the black list, or takes it off.
    int Block(const std::string& userId, bool blocked);
    // Brings the schema up to date and nothing else.
    int Migrate();
    // Writes the whole store to a file, to be imported into another (a PostgreSQL one).
    int Export(const std::string& path);
    // Fills an empty store from an export file.
    int Import(const std::string& path);

private:
    const ServerOptions& mOptions;
    std::ostream& mOut;
    std::ostream& mErr;
};

} // namespace parkfuse::server
