#include "server/db/Schema.h"

#include "server/db/Connection.h"
#include "server/db/Transaction.h"

#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

namespace parkfuse::server {
namespace {

// Written once for both engines: {int} is a 64-bit integer, {id} a key numbered by the
// database when not given, {compact} a table stored in its key's order, {order} a rowid
// column on PostgreSQL that keeps insertion order as SQLite's implicit one does.
// Version 1 is the first schema; IF NOT EXISTS lets it adopt a file made before versions
// were kept. New versions are appended, never edited once shipped.
constexpr const char* kSteps[] = {
    R"sql(
CREATE TABLE IF NOT EXISTS settings(
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL);

CREATE TABLE IF NOT EXISTS accounts(
  user_id TEXT PRIMARY KEY,
  app_key TEXT NOT NULL,
  currency TEXT NOT NULL,
  invite_code TEXT NOT NULL UNIQUE,
  from_invite_code TEXT NOT NULL DEFAULT '',
  invite_amount {int} NOT NULL DEFAULT 0 CHECK(invite_amount >= 0),
  invite_reward {int} NOT NULL DEFAULT 0 CHECK(invite_reward >= 0),
  created_at {int} NOT NULL{order});

CREATE TABLE IF NOT EXISTS blacklist(
  user_id TEXT PRIMARY KEY);

CREATE TABLE IF NOT EXISTS balances(
  user_id TEXT NOT NULL REFERENCES accounts(user_id),
  currency TEXT NOT NULL,
  amount {int} NOT NULL DEFAULT 0 CHECK(amount >= 0),
  PRIMARY KEY(user_id, currency)){compact};

CREATE TABLE IF NOT EXISTS ledger(
  id {id},
  user_id TEXT NOT NULL REFERENCES accounts(user_id),
  currency TEXT NOT NULL,
  delta {int} NOT NULL,
  source TEXT NOT NULL,
  created_at {int} NOT NULL);

CREATE TABLE IF NOT EXISTS withdrawals(
  id {id},
  user_id TEXT NOT NULL REFERENCES accounts(user_id),
  product_id {int} NOT NULL,
  country_id {int} NOT NULL,
  currency TEXT NOT NULL,
  cost {int} NOT NULL CHECK(cost > 0),
  phone TEXT NOT NULL,
  email TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'pending',
  created_at {int} NOT NULL);

CREATE TABLE IF NOT EXISTS products(
  id {id},
  currency TEXT NOT NULL,
  name TEXT NOT NULL,
  img TEXT NOT NULL,
  cost {int} NOT NULL CHECK(cost > 0),
  param_name TEXT NOT NULL,
  param_img TEXT NOT NULL,
  sort {int} NOT NULL);

CREATE TABLE IF NOT EXISTS countries(
  id {id},
  name TEXT NOT NULL,
  abbr TEXT NOT NULL,
  img TEXT NOT NULL,
  weigh TEXT NOT NULL,
  sort {int} NOT NULL);

CREATE TABLE IF NOT EXISTS ad_accounts(
  sort {id},
  entry TEXT NOT NULL);

CREATE TABLE IF NOT EXISTS promotions(
  position TEXT PRIMARY KEY,
  banner_rule TEXT NOT NULL,
  sort {int} NOT NULL);

CREATE TABLE IF NOT EXISTS promotion_ads(
  id {id},
  position TEXT NOT NULL REFERENCES promotions(position) ON DELETE CASCADE,
  weigh {int} NOT NULL,
  url TEXT NOT NULL,
  icon TEXT NOT NULL,
  icon_type TEXT NOT NULL,
  long_url TEXT NOT NULL,
  sort {int} NOT NULL);

CREATE TABLE IF NOT EXISTS promotion_counts(
  mp_id {int} NOT NULL,
  type TEXT NOT NULL,
  count {int} NOT NULL,
  PRIMARY KEY(mp_id, type)){compact};

CREATE TABLE IF NOT EXISTS console_audit(
  id {id},
  created_at {int} NOT NULL,
  session TEXT NOT NULL,
  action TEXT NOT NULL,
  detail TEXT NOT NULL);

CREATE TABLE IF NOT EXISTS seen_requests(
  sign TEXT PRIMARY KEY,
  ts {int} NOT NULL){compact};
CREATE INDEX IF NOT EXISTS seen_requests_ts ON seen_requests(ts);
)sql",
    // 2: idempotency keys of balance changes and withdrawals, one row per account and key,
    // written in the transaction of the change they belong to.
    R"sql(
CREATE TABLE request_keys(
  user_id TEXT NOT NULL REFERENCES accounts(user_id),
  request_key TEXT NOT NULL,
  created_at {int} NOT NULL,
  PRIMARY KEY(user_id, request_key)){compact};
)sql",
    // 3: what each account has been credited on its latest day (thousandths), for the daily bound.
    R"sql(
CREATE TABLE daily_credits(
  user_id TEXT NOT NULL REFERENCES accounts(user_id),
  currency TEXT NOT NULL,
  day {int} NOT NULL,
  credited {int} NOT NULL CHECK(credited >= 0),
  PRIMARY KEY(user_id, currency)){compact};
)sql",
    // 4: earning rules: per application how they act, per account what it claimed (a summary of
    // its ledger up to ledger_seen), and held accounts with the rules they broke.
    R"sql(
CREATE TABLE earning_rules(
  app_key TEXT PRIMARY KEY,
  action TEXT NOT NULL DEFAULT 'hold' CHECK(action IN ('hold', 'refuse')),
  enabled {int} NOT NULL DEFAULT 1 CHECK(enabled IN (0, 1)));

CREATE TABLE earning_accounts(
  user_id TEXT PRIMARY KEY REFERENCES accounts(user_id),
  ledger_seen {int} NOT NULL,
  level {int} NOT NULL,
  sign_row {int} NOT NULL,
  sign_at {int} NOT NULL,
  boxes {int} NOT NULL,
  prizes {int} NOT NULL,
  prize_at {int} NOT NULL,
  paid_spins {int} NOT NULL,
  work_seconds {int} NOT NULL,
  zones_low {int} NOT NULL,
  zones_high {int} NOT NULL);

CREATE TABLE earning_progress(
  user_id TEXT NOT NULL REFERENCES accounts(user_id),
  source TEXT NOT NULL,
  count {int} NOT NULL,
  amount {int} NOT NULL,
  first_at {int} NOT NULL,
  last_at {int} NOT NULL,
  PRIMARY KEY(user_id, source)){compact};

CREATE TABLE account_holds(
  user_id TEXT PRIMARY KEY REFERENCES accounts(user_id),
  state TEXT NOT NULL CHECK(state IN ('held', 'cleared', 'blocked')),
  held_at {int} NOT NULL,
  decided_at {int} NOT NULL,
  breaks {int} NOT NULL);
CREATE INDEX account_holds_state ON account_holds(state, held_at);

CREATE TABLE rule_breaks(
  user_id TEXT NOT NULL REFERENCES accounts(user_id),
  rule TEXT NOT NULL,
  source TEXT NOT NULL,
  count {int} NOT NULL,
  claimed {int} NOT NULL,
  allowed {int} NOT NULL,
  first_at {int} NOT NULL,
  last_at {int} NOT NULL,
  detail TEXT NOT NULL,
  PRIMARY KEY(user_id, rule, source)){compact};

CREATE INDEX ledger_user ON ledger(user_id, id);
)sql",
    // 5: cloud saves (the game's stored progress, newest few per account, and those kept aside
    // when two computers disagreed), recovery codes (their secret part only as a salted slow
    // hash) and the wrong codes tried, per address, for the limit.
    R"sql(
CREATE TABLE cloud_saves(
  id {id},
  user_id TEXT NOT NULL REFERENCES accounts(user_id),
  install TEXT NOT NULL,
  saved_at {int} NOT NULL,
  received_at {int} NOT NULL,
  size {int} NOT NULL CHECK(size > 0),
  aside {int} NOT NULL DEFAULT 0 CHECK(aside IN (0, 1)),
  body TEXT NOT NULL);
CREATE INDEX cloud_saves_account ON cloud_saves(user_id, aside, saved_at);

CREATE TABLE recovery_codes(
  user_id TEXT PRIMARY KEY REFERENCES accounts(user_id),
  selector TEXT NOT NULL UNIQUE,
  hash TEXT NOT NULL,
  created_at {int} NOT NULL);

CREATE TABLE recovery_failures(
  address TEXT NOT NULL,
  at {int} NOT NULL);
CREATE INDEX recovery_failures_address ON recovery_failures(address, at);
)sql",
};

// Swaps the placeholders for the words of one engine: "amount {int} NOT NULL" becomes "amount
// BIGINT NOT NULL" on PostgreSQL and "amount INTEGER NOT NULL" on SQLite. A word in braces that
// the list below lacks would reach the database unchanged.
std::string Render(std::string text, Dialect dialect)
{
    const bool postgres = dialect == Dialect::Postgres;
    // Some replacements start with a space or comma, because the templates put {compact} and
    // {order} straight after the text before them; the empty string then leaves valid SQL on the
    // other engine.
    const std::pair<const char*, const char*> words[] = {
        {"{id}", postgres ? "BIGSERIAL PRIMARY KEY" : "INTEGER PRIMARY KEY"},
        {"{int}", postgres ? "BIGINT" : "INTEGER"},
        {"{compact}", postgres ? "" : " WITHOUT ROWID"},
        {"{order}", postgres ? ",\n  rowid BIGSERIAL" : ""},
    };
    for (const auto& [word, replacement] : words) {
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at)) {
            text.replace(at, std::strlen(word), replacement);
            // Continues behind the inserted text, so a replacement is not searched again.
            at += std::strlen(replacement);
        }
    }
    return text;
}

// Any number, the same in every process: the key of the lock that serializes migrations.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(7305001)";

} // namespace

int Schema::Latest()
{
    return static_cast<int>(std::size(kSteps));
}

// Creates the version table when it is absent, so even this query needs a connection that may
// write. MAX over no rows is NULL, which COALESCE turns into 0.
int Schema::Version(Connection& connection)
{
    connection.Exec("CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)");
    auto row = connection.Prepare("SELECT COALESCE(MAX(version), 0) FROM schema_version");
    return row.Step() ? static_cast<int>(row.Int(0)) : 0;
}

// With one step known, a new database goes from 0 to 1 and the result is 1; a database at 1 skips
// the loop and gives 0; one at 2 is refused before a step runs.
int Schema::Migrate(Connection& connection)
{
    const bool postgres = connection.Kind() == Dialect::Postgres;
    Transaction transaction(connection);
    if (postgres) {
        // Several servers may start at once on one database.
        connection.Exec(kMigrationLock);
    }
    // Read after the lock is held: a server that waited then sees the versions the first one
    // committed and does not apply them again. On SQLite, BEGIN IMMEDIATE has the same effect by
    // taking the write lock at the start.
    const int from = Version(connection);
    if (from > Latest()) {
        throw std::runtime_error("the database schema (version " + std::to_string(from)
            + ") is newer than this server (version " + std::to_string(Latest()) + ")");
    }
    for (int version = from + 1; version <= Latest(); ++version) {
        // A step holds many statements, so it goes through Exec; Prepare on SQLite would compile
        // just the first.
        connection.Exec(Render(kSteps[version - 1], connection.Kind()).c_str());
        connection.Prepare("INSERT INTO schema_version(version) VALUES(?)").Bind(1, int64_t{version}).Run();
    }
    transaction.Commit();
    return Latest() - from;
}

} // namespace parkfuse::server
