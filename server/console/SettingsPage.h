#pragma once

#include "server/console/ConsolePage.h"

namespace parkfuse::server {

class Database;

// The service settings: forced version, update link, switches, invite amounts and texts; and
// each application's earning rules.
class SettingsPage : public ConsolePage {
public:
    explicit SettingsPage(Database& database) : mDatabase(database) {}

    std::string_view Path() const override { return "/settings"; }
    std::string_view Title() const override { return "Settings"; }
    std::string Render(const ConsoleRequest& request) override;
    ConsoleOutcome Act(const ConsoleRequest& request) override;

private:
    std::string RulesForm(const ConsoleRequest& request);
    ConsoleOutcome ActOnRules(const ConsoleRequest& request);

    Database& mDatabase;
};

} // namespace parkfuse::server
