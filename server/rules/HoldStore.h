#pragma once

#include "server/rules/RuleBreak.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parkfuse::server {

class Connection;
class Database;

// Accounts held for breaking an earning rule, with the evidence, and the operator's decisions.
// A held account's withdrawals are accepted and charged as usual but cannot be approved until
// an operator clears the account; blocking it also puts it on the black list.
class HoldStore {
public:
    enum class State { None, Held, Cleared, Blocked };
    enum class Decision { Clear, Block };

    struct Hold {
        std::string userId;
        State state = State::None;
        int64_t heldAt = 0;    // the latest break
        int64_t decidedAt = 0; // 0 while undecided
        int64_t breaks = 0;    // changes that broke a rule, all told
    };
    // One rule broken by one source, summed over every time it was.
    struct Evidence {
        std::string rule;
        std::string source;
        int64_t count = 0;
        int64_t claimed = 0; // thousandths, summed
        int64_t allowed = 0; // what the rule allowed the last time
        int64_t firstAt = 0;
        int64_t lastAt = 0;
        std::string detail; // of the last time
    };
    using OnDecided = std::function<void(Connection&, const Hold&)>;

    explicit HoldStore(Database& database) : mDatabase(database) {}

    // Inside the change's transaction: the evidence, and the account held (a blocked one stays so).
    static void Record(Connection& connection, std::string_view userId, const std::vector<RuleBreak>& breaks,
        int64_t now);
    // Whether a withdrawal of this account must wait: it is held, or was blocked for a break.
    static bool Holds(Connection& connection, std::string_view userId);

    // Held accounts, the longest held first.
    std::vector<Hold> Held(int64_t limit);
    // Accounts an operator decided on, the latest first.
    std::vector<Hold> Decided(int64_t limit);
    int64_t CountHeld();
    std::optional<Hold> Find(std::string_view userId);
    std::vector<Evidence> EvidenceOf(std::string_view userId);
    // Clears a held or blocked account (off the black list too), or blocks a held or cleared
    // one, once: false when the account is not in a state the decision applies to.
    bool Decide(std::string_view userId, Decision decision, int64_t now, const OnDecided& onDecided = {});

    static std::string_view NameOf(State state);

private:
    Database& mDatabase;
};

} // namespace parkfuse::server
