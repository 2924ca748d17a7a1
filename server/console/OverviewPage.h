#pragma once

#include "server/console/ConsolePage.h"

namespace parkfuse::server {

class Database;

// Accounts, waiting withdrawals and the last two weeks' new accounts and diamond flow.
class OverviewPage : public ConsolePage {
public:
    static constexpr int kDays = 14;

    explicit OverviewPage(Database& database) : mDatabase(database) {}

    std::string_view Path() const override { return "/"; }
    std::string_view Title() const override { return "Overview"; }
    std::string Render(const ConsoleRequest& request) override;

private:
    Database& mDatabase;
};

} // namespace parkfuse::server
