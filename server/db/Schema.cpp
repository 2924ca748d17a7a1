#include "server/db/Schema.h"

#include "server/db/Connection.h"

namespace parkfuse::server {

void Schema::Apply(Connection& connection)
{
    connection.Exec(R"sql(
CREATE TABLE IF NOT EXISTS settings(
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL);

CREATE TABLE IF NOT EXISTS accounts(
  user_id TEXT PRIMARY KEY,
  app_key TEXT NOT NULL,
  currency TEXT NOT NULL,
  invite_code TEXT NOT NULL UNIQUE,
  from_invite_code TEXT NOT NULL DEFAULT '',
  invite_amount INTEGER NOT NULL DEFAULT 0 CHECK(invite_amount >= 0),
  invite_reward INTEGER NOT NULL DEFAULT 0 CHECK(invite_reward >= 0),
  created_at INTEGER NOT NULL);

CREATE TABLE IF NOT EXISTS blacklist(
  user_id TEXT PRIMARY KEY);

CREATE TABLE IF NOT EXISTS balances(
  user_id TEXT NOT NULL REFERENCES accounts(user_id),
  currency TEXT NOT NULL,
  amount INTEGER NOT NULL DEFAULT 0 CHECK(amount >= 0),
  PRIMARY KEY(user_id, currency)) WITHOUT ROWID;

CREATE TABLE IF NOT EXISTS ledger(
  id INTEGER PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES accounts(user_id),
  currency TEXT NOT NULL,
  delta INTEGER NOT NULL,
  source TEXT NOT NULL,
  created_at INTEGER NOT NULL);

CREATE TABLE IF NOT EXISTS withdrawals(
  id INTEGER PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES accounts(user_id),
  product_id INTEGER NOT NULL,
  country_id INTEGER NOT NULL,
  currency TEXT NOT NULL,
  cost INTEGER NOT NULL CHECK(cost > 0),
  phone TEXT NOT NULL,
  email TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'pending',
  created_at INTEGER NOT NULL);

CREATE TABLE IF NOT EXISTS products(
  id INTEGER PRIMARY KEY,
  currency TEXT NOT NULL,
  name TEXT NOT NULL,
  img TEXT NOT NULL,
  cost INTEGER NOT NULL CHECK(cost > 0),
  param_name TEXT NOT NULL,
  param_img TEXT NOT NULL,
  sort INTEGER NOT NULL);

CREATE TABLE IF NOT EXISTS countries(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  abbr TEXT NOT NULL,
  img TEXT NOT NULL,
  weigh TEXT NOT NULL,
  sort INTEGER NOT NULL);

CREATE TABLE IF NOT EXISTS ad_accounts(
  sort INTEGER PRIMARY KEY,
  entry TEXT NOT NULL);

CREATE TABLE IF NOT EXISTS promotions(
  position TEXT PRIMARY KEY,
  banner_rule TEXT NOT NULL,
  sort INTEGER NOT NULL);

CREATE TABLE IF NOT EXISTS promotion_ads(
  id INTEGER PRIMARY KEY,
  position TEXT NOT NULL REFERENCES promotions(position) ON DELETE CASCADE,
  weigh INTEGER NOT NULL,
  url TEXT NOT NULL,
  icon TEXT NOT NULL,
  icon_type TEXT NOT NULL,
  long_url TEXT NOT NULL,
  sort INTEGER NOT NULL);

CREATE TABLE IF NOT EXISTS promotion_counts(
  mp_id INTEGER NOT NULL,
  type TEXT NOT NULL,
  count INTEGER NOT NULL,
  PRIMARY KEY(mp_id, type)) WITHOUT ROWID;

CREATE TABLE IF NOT EXISTS console_audit(
  id INTEGER PRIMARY KEY,
  created_at INTEGER NOT NULL,
  session TEXT NOT NULL,
  action TEXT NOT NULL,
  detail TEXT NOT NULL);

CREATE TABLE IF NOT EXISTS seen_requests(
  sign TEXT PRIMARY KEY,
  ts INTEGER NOT NULL) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS seen_requests_ts ON seen_requests(ts);
)sql");
}

} // namespace parkfuse::server
