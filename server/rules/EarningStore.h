#pragma once

#include "server/rules/EarningState.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parkfuse::server {

class Connection;

// The rules' memory in the database, read and written inside the change's own transaction.
class EarningStore {
public:
    // How often one source text was credited, and when last.
    struct Count {
        int64_t count = 0;
        int64_t lastAt = 0;
    };
    // One row of the account's ledger.
    struct Entry {
        int64_t id = 0;
        int64_t delta = 0;
        std::string source;
        int64_t at = 0;
    };

    static std::optional<EarningState> Load(Connection& connection, std::string_view userId);
    static void Save(Connection& connection, std::string_view userId, const EarningState& state);

    static Count CountOf(Connection& connection, std::string_view userId, std::string_view source);
    // One more credit of source.
    static void Add(Connection& connection, std::string_view userId, std::string_view source, int64_t amount,
        int64_t now);

    // The account's ledger rows in currency after row `afterId`, oldest first.
    static std::vector<Entry> LedgerAfter(Connection& connection, std::string_view userId,
        std::string_view currency, int64_t afterId);
};

} // namespace parkfuse::server
