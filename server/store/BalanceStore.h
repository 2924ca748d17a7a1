#pragma once

#include "server/store/RequestMark.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace parkfuse::server {

class Connection;
class Database;

// Per account and currency balances, in thousandths, with a ledger row for every change.
class BalanceStore {
public:
    struct Balance {
        std::string currency;
        int64_t amount = 0;
    };

    enum class Outcome {
        Applied,
        TooLow,         // a decrease past the balance
        AtMaximum,      // an increase past the largest balance
        OverDailyLimit, // an increase past what the account may be credited today
    };
    static constexpr int64_t kNoDailyLimit = -1;
    // Runs inside a change's transaction once the change is applied; throwing rolls it back.
    using Check = std::function<void(Connection&)>;

    explicit BalanceStore(Database& database) : mDatabase(database) {}

    // Moves the balance by delta in one transaction and records the source and the
    // request's mark. An increase also counts against the account's credits of the day,
    // which may not pass dailyCreditLimit (thousandths) unless that is kNoDailyLimit.
    // Anything but Applied changes nothing and leaves the mark unrecorded. Throws
    // AlreadyServed, and what check throws (after which nothing is changed either).
    Outcome Change(std::string_view userId, std::string_view currency, int64_t delta, std::string_view source,
        int64_t now, const RequestMark* mark = nullptr, int64_t dailyCreditLimit = kNoDailyLimit,
        const Check& check = {});
    // 0 for a currency never touched.
    int64_t Query(std::string_view userId, std::string_view currency);
    std::vector<Balance> List(std::string_view userId);

    // The conditional update and its ledger row, inside the caller's open transaction.
    // A decrease changes the row only while the balance covers it, so concurrent
    // decreases can never overdraw.
    static bool Apply(Connection& connection, std::string_view userId, std::string_view currency,
        int64_t delta, std::string_view source, int64_t now);

private:
    Database& mDatabase;
};

} // namespace parkfuse::server
