#pragma once

#include "server/console/ConsolePage.h"

namespace parkfuse::server {

class Database;

// The ad accounts the clients choose from and the cross-promotion entries, with their weights.
class AdsPage : public ConsolePage {
public:
    explicit AdsPage(Database& database) : mDatabase(database) {}

    std::string_view Path() const override { return "/ads"; }
    std::string_view Title() const override { return "Ads"; }
    std::string Render(const ConsoleRequest& request) override;
    ConsoleOutcome Act(const ConsoleRequest& request) override;

private:
    ConsoleOutcome EditAccount(const ConsoleRequest& request);
    ConsoleOutcome EditPromotion(const ConsoleRequest& request);

    Database& mDatabase;
};

} // namespace parkfuse::server
