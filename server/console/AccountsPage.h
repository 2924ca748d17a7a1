#pragma once

#include "server/console/ConsolePage.h"

namespace parkfuse::server {

class Database;
struct Account;

// One account found by user id or invite code: balances, ledger, invitations, withdrawals,
// cloud saves; block and unblock, remove a cloud save.
class AccountsPage : public ConsolePage {
public:
    static constexpr int64_t kLedgerRows = 100;

    explicit AccountsPage(Database& database) : mDatabase(database) {}

    std::string_view Path() const override { return "/accounts"; }
    std::string_view Title() const override { return "Accounts"; }
    std::string Render(const ConsoleRequest& request) override;
    ConsoleOutcome Act(const ConsoleRequest& request) override;

private:
    std::string Details(const Account& account, const ConsoleRequest& request);

    Database& mDatabase;
};

} // namespace parkfuse::server
