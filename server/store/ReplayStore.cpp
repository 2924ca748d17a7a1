#include "server/store/ReplayStore.h"

#include "server/db/Database.h"
#include "server/db/DatabaseError.h"

namespace parkfuse::server {
namespace {

constexpr uint32_t kPruneEvery = 256;

} // namespace

bool ReplayStore::Admit(std::string_view sign, int64_t timestamp, int64_t now)
{
    auto connection = mDatabase.Acquire();
    try {
        connection->Prepare("INSERT INTO seen_requests(sign, ts) VALUES(?, ?)")
            .Bind(1, sign)
            .Bind(2, timestamp)
            .Run();
    } catch (const DatabaseError& error) {
        if (error.IsUniqueViolation()) {
            return false;
        }
        throw;
    }
    if (++mAdmitted % kPruneEvery == 0) {
        // A time stamp this old is refused before its signature is looked up.
        connection->Prepare("DELETE FROM seen_requests WHERE ts < ?").Bind(1, now - 2 * mWindow).Run();
    }
    return true;
}

} // namespace parkfuse::server
