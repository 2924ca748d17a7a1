#pragma once

#include "server/store/CappedSum.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace parkfuse::server {

class Database;

// Figures for the operator's overview and an account's ledger.
class ReportStore {
public:
    struct Day {
        int64_t day = 0; // Unix seconds of the day's start (UTC)
        int64_t accounts = 0;
        CappedSum issued; // thousandths credited
        CappedSum spent;  // thousandths debited, as a positive number
    };
    struct LedgerRow {
        int64_t at = 0;
        std::string currency;
        int64_t delta = 0;
        std::string source;
    };

    explicit ReportStore(Database& database) : mDatabase(database) {}

    int64_t CountAccounts();
    // The days up to and including now's, oldest first; a day without activity is zeros.
    std::vector<Day> LastDays(int64_t now, int days);
    // One account's ledger, newest first.
    std::vector<LedgerRow> Ledger(std::string_view userId, int64_t limit);

private:
    Database& mDatabase;
};

} // namespace parkfuse::server
