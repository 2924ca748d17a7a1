#include "server/store/DailyCreditStore.h"

#include "server/db/Connection.h"

namespace parkfuse::server {

bool DailyCreditStore::Add(Connection& connection, std::string_view userId, std::string_view currency,
    int64_t amount, int64_t limit, int64_t now)
{
    if (amount > limit) {
        return false;
    }
    const int64_t day = now - now % kDay;
    // A row of an earlier day starts again from this credit; a clock that went back keeps
    // counting on the later day it saw, so that it cannot open a fresh allowance.
    connection
        .Prepare("INSERT INTO daily_credits(user_id, currency, day, credited) VALUES(?1, ?2, ?3, ?4)"
                 " ON CONFLICT(user_id, currency) DO UPDATE SET"
                 " credited = CASE WHEN daily_credits.day < ?3 THEN ?4 ELSE daily_credits.credited + ?4 END,"
                 " day = CASE WHEN daily_credits.day < ?3 THEN ?3 ELSE daily_credits.day END"
                 " WHERE daily_credits.day < ?3 OR daily_credits.credited <= ?5 - ?4")
        .Bind(1, userId)
        .Bind(2, currency)
        .Bind(3, day)
        .Bind(4, amount)
        .Bind(5, limit)
        .Run();
    return connection.Changes() > 0;
}

} // namespace parkfuse::server
