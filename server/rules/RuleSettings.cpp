#include "server/rules/RuleSettings.h"

#include "server/db/Database.h"
#include "server/db/Transaction.h"

namespace parkfuse::server {

std::optional<RuleSettings::Action> RuleSettings::ActionNamed(std::string_view name)
{
    if (name == "hold") {
        return Action::Hold;
    }
    if (name == "refuse") {
        return Action::Refuse;
    }
    return std::nullopt;
}

std::string_view RuleSettings::NameOf(Action action)
{
    return action == Action::Refuse ? "refuse" : "hold";
}

RuleSettings RuleSettingsStore::Of(Connection& connection, std::string_view appKey)
{
    auto row = connection.Prepare("SELECT action, enabled FROM earning_rules WHERE app_key = ?");
    row.Bind(1, appKey);
    RuleSettings settings;
    if (row.Step()) {
        settings.action = RuleSettings::ActionNamed(row.Text(0)).value_or(RuleSettings::Action::Hold);
        settings.on = row.Int(1) != 0;
    }
    return settings;
}

void RuleSettingsStore::Set(Connection& connection, std::string_view appKey, const RuleSettings& settings)
{
    connection
        .Prepare("INSERT INTO earning_rules(app_key, action, enabled) VALUES(?1, ?2, ?3)"
                 " ON CONFLICT(app_key) DO UPDATE SET action = ?2, enabled = ?3")
        .Bind(1, appKey)
        .Bind(2, RuleSettings::NameOf(settings.action))
        .Bind(3, int64_t{settings.on ? 1 : 0})
        .Run();
}

RuleSettings RuleSettingsStore::Of(std::string_view appKey)
{
    auto connection = mDatabase.Acquire();
    return Of(*connection, appKey);
}

std::vector<RuleSettingsStore::Entry> RuleSettingsStore::List()
{
    auto connection = mDatabase.Acquire();
    std::vector<std::string> keys;
    {
        auto row = connection->Prepare("SELECT app_key FROM earning_rules ORDER BY app_key");
        while (row.Step()) {
            keys.push_back(row.Text(0));
        }
    }
    std::vector<Entry> entries;
    for (auto& key : keys) {
        entries.push_back({key, Of(*connection, key)});
    }
    return entries;
}

void RuleSettingsStore::Set(std::string_view appKey, const RuleSettings& settings)
{
    auto connection = mDatabase.Acquire();
    Transaction transaction(*connection);
    Set(*connection, appKey, settings);
    transaction.Commit();
}

void RuleSettingsStore::Adopt(std::string_view appKey, const RuleSettings& settings)
{
    auto connection = mDatabase.Acquire();
    Transaction transaction(*connection);
    connection
        ->Prepare("INSERT INTO earning_rules(app_key, action, enabled) VALUES(?1, ?2, ?3) ON CONFLICT(app_key) DO NOTHING")
        .Bind(1, appKey)
        .Bind(2, RuleSettings::NameOf(settings.action))
        .Bind(3, int64_t{settings.on ? 1 : 0})
        .Run();
    transaction.Commit();
}

} // namespace parkfuse::server
