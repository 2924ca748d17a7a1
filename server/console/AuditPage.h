/*
 * Declares the console's read-only view of the audit log, which overrides Render but not Act.
 */
#pragma once

#include "server/console/ConsolePage.h"

namespace parkfuse::server {

class Database;

// Every change made through the console, newest first.
class AuditPage : public ConsolePage {
public:
    // Both the query's limit and the number in the heading.
    static constexpr int64_t kShown = 200;

    explicit AuditPage(Database& database) : mDatabase(database) {}

    std::string_view Path() const override { return "/audit"; }
    std::string_view Title() const override { return "Audit log"; }
    std::string Render(const ConsoleRequest& request) override;

private:
    Database& mDatabase;
};

} // namespace parkfuse::server
