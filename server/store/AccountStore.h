#pragma once

#include "server/store/Account.h"

#include <optional>
#include <string_view>
#include <vector>

namespace parkfuse::server {

class Database;

class AccountStore {
public:
    explicit AccountStore(Database& database) : mDatabase(database) {}

    // Makes an account with a fresh random id and invite code.
    Account Register(std::string_view appKey, std::string_view currency, int64_t now);
    std::optional<Account> Find(std::string_view userId);
    std::optional<Account> FindByInviteCode(std::string_view code);
    // The accounts that entered this invite code, oldest first.
    std::vector<Account> Invitees(std::string_view code);
    // Every account, oldest first (for the admin listing).
    std::vector<Account> List();
    // Black-lists (or clears) an id; the id need not belong to an account yet.
    void SetBlocked(std::string_view userId, bool blocked);

private:
    // column is one of this class's own constants, never outside input.
    std::optional<Account> FindWhere(std::string_view column, std::string_view value);

    Database& mDatabase;
};

} // namespace parkfuse::server
