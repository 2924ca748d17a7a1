/*
 * Creates accounts and reads them back, deriving the blocked flag from the separate black list
 * table on each read. The queries share one SELECT text and one row reader, which must agree on
 * column order. Blocking changes just the black list and leaves the account row alone, so it shows
 * in the next read while Account values already handed out keep their old flag.
 */
#include "server/store/AccountStore.h"

#include "server/db/Database.h"
#include "server/db/DatabaseError.h"
#include "server/store/Token.h"

namespace parkfuse::server {
namespace {

// The LEFT JOIN keeps accounts that have no black list row; for those b.user_id is NULL and the
// last column is 0. An inner join would return blocked accounts only.
constexpr const char* kSelect =
    "SELECT a.user_id, a.app_key, a.currency, a.invite_code, a.from_invite_code,"
    " a.invite_amount, a.invite_reward, a.created_at, b.user_id IS NOT NULL"
    " FROM accounts a LEFT JOIN blacklist b ON b.user_id = a.user_id";

// Reads by position, so a column added to or moved in kSelect has to be matched here.
Account ReadAccount(const Statement& row)
{
    Account account;
    account.userId = row.Text(0);
    account.appKey = row.Text(1);
    account.currency = row.Text(2);
    account.inviteCode = row.Text(3);
    account.fromInviteCode = row.Text(4);
    account.inviteAmount = row.Int(5);
    account.inviteReward = row.Int(6);
    account.createdAt = row.Int(7);
    account.blocked = row.Int(8) != 0;
    return account;
}

} // namespace

Account AccountStore::Register(std::string_view appKey, std::string_view currency, int64_t now)
{
    auto connection = mDatabase.Acquire();
    // An invite code is 40 random bits; a collision is rare, so a few attempts suffice.
    for (int attempt = 0;; ++attempt) {
        Account account;
        // Both random values are drawn anew on each attempt, since the error does not tell this
        // code which of them collided.
        account.userId = Token::UserId();
        account.appKey = appKey;
        account.currency = currency;
        account.inviteCode = Token::InviteCode();
        account.createdAt = now;
        try {
            connection->Prepare("INSERT INTO accounts(user_id, app_key, currency, invite_code, created_at)"
                                " VALUES(?, ?, ?, ?, ?)")
                .Bind(1, account.userId)
                .Bind(2, account.appKey)
                .Bind(3, account.currency)
                .Bind(4, account.inviteCode)
                .Bind(5, account.createdAt)
                .Run();
            // Looked up even for a new account, because an id can be black-listed before its
            // account exists.
            account.blocked = Find(account.userId)->blocked;
            return account;
        } catch (const DatabaseError& error) {
            // Only a uniqueness clash is worth another try. Attempts count from 0, so the ninth
            // clash in a row is passed on to the caller.
            if (!error.IsUniqueViolation() || attempt >= 8) {
                throw;
            }
        }
    }
}

std::optional<Account> AccountStore::Find(std::string_view userId)
{
    return FindWhere("a.user_id", userId);
}

std::optional<Account> AccountStore::FindByInviteCode(std::string_view code)
{
    return FindWhere("a.invite_code", code);
}

// A placeholder can stand for a value but not for a column name, so column is joined into the SQL
// and value is bound. The "a." prefix is needed because user_id exists in both joined tables.
std::optional<Account> AccountStore::FindWhere(std::string_view column, std::string_view value)
{
    auto connection = mDatabase.Acquire();
    auto row = connection->Prepare(std::string(kSelect) + " WHERE " + std::string(column) + " = ?");
    row.Bind(1, value);
    if (!row.Step()) {
        return std::nullopt;
    }
    return ReadAccount(row);
}

std::vector<Account> AccountStore::Invitees(std::string_view code)
{
    auto connection = mDatabase.Acquire();
    // Times are whole seconds, so accounts may tie; user_id then keeps the order the same from
    // call to call.
    auto row = connection->Prepare(std::string(kSelect) + " WHERE a.from_invite_code = ? ORDER BY a.created_at, a.user_id");
    row.Bind(1, code);
    std::vector<Account> accounts;
    while (row.Step()) {
        accounts.push_back(ReadAccount(row));
    }
    return accounts;
}

std::vector<Account> AccountStore::List()
{
    auto connection = mDatabase.Acquire();
    // Ties within one second fall back to rowid, not user_id as in Invitees.
    auto row = connection->Prepare(std::string(kSelect) + " ORDER BY a.created_at, a.rowid");
    std::vector<Account> accounts;
    while (row.Step()) {
        accounts.push_back(ReadAccount(row));
    }
    return accounts;
}

void AccountStore::SetBlocked(std::string_view userId, bool blocked)
{
    auto connection = mDatabase.Acquire();
    // Both statements take the id as their single parameter, so one Bind serves either. Repeating
    // a block or a clear changes nothing.
    connection->Prepare(blocked ? "INSERT INTO blacklist(user_id) VALUES(?) ON CONFLICT DO NOTHING"
                                : "DELETE FROM blacklist WHERE user_id = ?")
        .Bind(1, userId)
        .Run();
}

} // namespace parkfuse::server
