#pragma once

#include "server/console/ConsolePage.h"

namespace parkfuse::server {

class Database;

// The queue of waiting withdrawals, oldest first, each approved or rejected once.
class WithdrawalsPage : public ConsolePage {
public:
    static constexpr int64_t kShown = 200;

    explicit WithdrawalsPage(Database& database) : mDatabase(database) {}

    std::string_view Path() const override { return "/withdrawals"; }
    std::string_view Title() const override { return "Withdrawals"; }
    std::string Render(const ConsoleRequest& request) override;
    ConsoleOutcome Act(const ConsoleRequest& request) override;

private:
    Database& mDatabase;
};

} // namespace parkfuse::server
