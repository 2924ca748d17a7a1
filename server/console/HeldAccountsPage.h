#pragma once

#include "server/console/ConsolePage.h"

namespace parkfuse::server {

class Database;

// Accounts held for breaking an earning rule, each with its evidence (rule, source, how often,
// amounts, times) and its waiting withdrawals; the operator clears or blocks each once.
class HeldAccountsPage : public ConsolePage {
public:
    static constexpr int64_t kShown = 50;
    static constexpr int64_t kDecidedShown = 20;

    explicit HeldAccountsPage(Database& database) : mDatabase(database) {}

    std::string_view Path() const override { return "/holds"; }
    std::string_view Title() const override { return "Held accounts"; }
    std::string Render(const ConsoleRequest& request) override;
    ConsoleOutcome Act(const ConsoleRequest& request) override;

    // The evidence of one account as a table; empty when it broke no rule.
    static std::string EvidenceTable(Database& database, const std::string& userId);

private:
    Database& mDatabase;
};

} // namespace parkfuse::server
