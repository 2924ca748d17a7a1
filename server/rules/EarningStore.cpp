/*
 * Keeps what the rules know of an account in two tables: earning_accounts has one summary row per
 * account, earning_progress one tally per account and source. Load and Save carry the summary in
 * and out, CountOf and Add serve the tallies, and LedgerAfter reads the rows the summary does not
 * cover yet. The methods use the connection they are given and open no transaction, so their
 * writes stand or fall with the caller's.
 */
#include "server/rules/EarningStore.h"

#include "server/db/Connection.h"

namespace parkfuse::server {

std::optional<EarningState> EarningStore::Load(Connection& connection, std::string_view userId)
{
    // The columns are read by position below, so their order here must match the indexes 0 to 10.
    auto row = connection.Prepare("SELECT ledger_seen, level, sign_row, sign_at, boxes, prizes, prize_at, paid_spins,"
                                  " work_seconds, zones_low, zones_high FROM earning_accounts WHERE user_id = ?");
    row.Bind(1, userId);
    if (!row.Step()) {
        return std::nullopt;
    }
    EarningState state;
    state.ledgerSeen = row.Int(0);
    state.level = static_cast<int>(row.Int(1));
    state.signRow = static_cast<int>(row.Int(2));
    state.signAt = row.Int(3);
    state.boxes = row.Int(4);
    state.prizes = row.Int(5);
    state.prizeAt = row.Int(6);
    state.paidSpins = row.Int(7);
    state.workSeconds = row.Int(8);
    state.zones = DayZones::FromParts(row.Int(9), row.Int(10));
    return state;
}

void EarningStore::Save(Connection& connection, std::string_view userId, const EarningState& state)
{
    // Each numbered parameter serves both the insert and the update, so one set of bindings covers
    // a first save and a later one. The update replaces the old values and adds nothing to them.
    connection
        .Prepare("INSERT INTO earning_accounts(user_id, ledger_seen, level, sign_row, sign_at, boxes, prizes, prize_at,"
                 " paid_spins, work_seconds, zones_low, zones_high) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)"
                 " ON CONFLICT(user_id) DO UPDATE SET ledger_seen = ?2, level = ?3, sign_row = ?4, sign_at = ?5,"
                 " boxes = ?6, prizes = ?7, prize_at = ?8, paid_spins = ?9, work_seconds = ?10, zones_low = ?11,"
                 " zones_high = ?12")
        .Bind(1, userId)
        .Bind(2, state.ledgerSeen)
        .Bind(3, int64_t{state.level})
        .Bind(4, int64_t{state.signRow})
        .Bind(5, state.signAt)
        .Bind(6, state.boxes)
        .Bind(7, state.prizes)
        .Bind(8, state.prizeAt)
        .Bind(9, state.paidSpins)
        .Bind(10, state.workSeconds)
        .Bind(11, state.zones.Low())
        .Bind(12, state.zones.High())
        .Run();
}

EarningStore::Count EarningStore::CountOf(Connection& connection, std::string_view userId, std::string_view source)
{
    auto row = connection.Prepare("SELECT count, last_at FROM earning_progress WHERE user_id = ? AND source = ?");
    row.Bind(1, userId).Bind(2, source);
    // A source not credited yet gives a zero count and time, and no row is written for it.
    return row.Step() ? Count{row.Int(0), row.Int(1)} : Count{};
}

void EarningStore::Add(Connection& connection, std::string_view userId, std::string_view source, int64_t amount,
    int64_t now)
{
    // Only the insert sets first_at. Credits of 300 and then 500 leave count 2, amount 800 and
    // last_at at the time of the second.
    connection
        .Prepare("INSERT INTO earning_progress(user_id, source, count, amount, first_at, last_at)"
                 " VALUES(?1, ?2, 1, ?3, ?4, ?4) ON CONFLICT(user_id, source) DO UPDATE SET"
                 " count = earning_progress.count + 1, amount = earning_progress.amount + ?3, last_at = ?4")
        .Bind(1, userId)
        .Bind(2, source)
        .Bind(3, amount)
        .Bind(4, now)
        .Run();
}

std::vector<EarningStore::Entry> EarningStore::LedgerAfter(Connection& connection, std::string_view userId,
    std::string_view currency, int64_t afterId)
{
    // Ascending ids matter, because Fold compares the last entry with the change being judged. The
    // bound is exclusive, so the row afterId itself is not folded again.
    auto row = connection.Prepare("SELECT id, delta, source, created_at FROM ledger"
                                  " WHERE user_id = ? AND id > ? AND currency = ? ORDER BY id");
    row.Bind(1, userId).Bind(2, afterId).Bind(3, currency);
    std::vector<Entry> entries;
    while (row.Step()) {
        entries.push_back({row.Int(0), row.Int(1), row.Text(2), row.Int(3)});
    }
    return entries;
}

} // namespace parkfuse::server
