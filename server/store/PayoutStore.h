#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace parkfuse::server {

class Connection;
class Database;

// The operator's side of withdrawals: the queue and its decisions.
class PayoutStore {
public:
    enum class Decision { Approve, Reject };
    enum class Result { Done, NotPending, RefundTooLarge, AccountHeld };

    struct Payout {
        int64_t id = 0;
        std::string userId;
        int64_t productId = 0;
        int64_t countryId = 0;
        std::string currency;
        int64_t cost = 0; // thousandths
        std::string phone;
        std::string email;
        std::string status; // "pending", "approved" or "rejected"
        int64_t createdAt = 0;
        bool held = false; // the account is held for breaking an earning rule
    };
    // Runs inside the decision's transaction, once the decision is made.
    using OnDecided = std::function<void(Connection&, const Payout&)>;

    explicit PayoutStore(Database& database) : mDatabase(database) {}

    // Waiting requests, oldest first.
    std::vector<Payout> Pending(int64_t limit);
    // One account's requests, newest first.
    std::vector<Payout> OfAccount(std::string_view userId);
    int64_t CountPending();
    // Decides a waiting request once: the state changes only while it is still pending, so
    // of two operators deciding at once one gets NotPending. A rejection returns the cost to
    // the balance in the same transaction. A held account's requests are not approved
    // (AccountHeld) until its hold is cleared; they may be rejected.
    Result Decide(int64_t id, Decision decision, int64_t now, const OnDecided& onDecided = {});

private:
    Database& mDatabase;
};

} // namespace parkfuse::server
