#pragma once

#include <cstdint>
#include <string_view>

namespace parkfuse::server {

class Connection;

// What increases added to each account's balance on the current UTC day, so that no account
// can be credited more than a bound a day, however its credits are split into requests.
// One row per account and currency, reset by the first credit of a new day.
class DailyCreditStore {
public:
    static constexpr int64_t kDay = 86'400;

    // Counts amount (thousandths, > 0) against the day of now, inside the caller's open
    // transaction. False, and nothing counted, when the day's credits would pass limit. The
    // check and the count are one conditional statement, so concurrent credits cannot both
    // slip under the bound.
    static bool Add(Connection& connection, std::string_view userId, std::string_view currency, int64_t amount,
        int64_t limit, int64_t now);
};

} // namespace parkfuse::server
