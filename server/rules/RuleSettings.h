#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parkfuse::server {

class Connection;
class Database;

// How one application's earning rules act on a change that breaks them.
struct RuleSettings {
    enum class Action {
        Hold,   // apply it as the contract says, record it and hold the account's withdrawals
        Refuse, // refuse it with its own code and change nothing
    };
    Action action = Action::Hold;
    bool on = true; // off: no change of the application is judged

    static std::optional<Action> ActionNamed(std::string_view name);
    static std::string_view NameOf(Action action);
};

// The rule settings of every application, in the database so that every process and the
// console see one value; an application without a row has the defaults.
class RuleSettingsStore {
public:
    struct Entry {
        std::string appKey;
        RuleSettings settings;
    };

    explicit RuleSettingsStore(Database& database) : mDatabase(database) {}

    RuleSettings Of(std::string_view appKey);
    // The applications with a row of their own.
    std::vector<Entry> List();
    void Set(std::string_view appKey, const RuleSettings& settings);

    static RuleSettings Of(Connection& connection, std::string_view appKey);
    // Inside the caller's open transaction (the seed).
    static void Set(Connection& connection, std::string_view appKey, const RuleSettings& settings);
    // Gives an application these settings unless it has its own already.
    void Adopt(std::string_view appKey, const RuleSettings& settings);

private:
    Database& mDatabase;
};

} // namespace parkfuse::server
