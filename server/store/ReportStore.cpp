#include "server/store/ReportStore.h"

#include "server/db/Database.h"

namespace parkfuse::server {
namespace {

constexpr int64_t kDay = 86'400;
// The database sums a day's amounts in two parts, each of which stays far inside 64 bits
// however many and however large the changes; the parts are joined here with a cap.
constexpr int64_t kSplit = int64_t{1} << 20;

} // namespace

int64_t ReportStore::CountAccounts()
{
    auto connection = mDatabase.Acquire();
    auto row = connection->Prepare("SELECT COUNT(*) FROM accounts");
    return row.Step() ? row.Int(0) : 0;
}

std::vector<ReportStore::Day> ReportStore::LastDays(int64_t now, int days)
{
    const int64_t last = now - now % kDay;
    const int64_t first = last - (days - 1) * kDay;
    std::vector<Day> out(static_cast<size_t>(days));
    for (size_t i = 0; i < out.size(); ++i) {
        out[i].day = first + static_cast<int64_t>(i) * kDay;
    }
    auto slot = [&](int64_t day) -> Day* {
        const int64_t index = (day - first) / kDay;
        return index >= 0 && index < days ? &out[static_cast<size_t>(index)] : nullptr;
    };
    auto connection = mDatabase.Acquire();
    auto accounts = connection->Prepare(
        "SELECT created_at - created_at % ?1, COUNT(*) FROM accounts WHERE created_at >= ?2 GROUP BY 1");
    accounts.Bind(1, kDay).Bind(2, first);
    while (accounts.Step()) {
        if (Day* day = slot(accounts.Int(0))) {
            day->accounts = accounts.Int(1);
        }
    }
    // Division and remainder go toward zero on both stores, so a negative delta's parts negate
    // without overflow.
    auto ledger = connection->Prepare(
        "SELECT created_at - created_at % ?1,"
        " SUM(CASE WHEN delta > 0 THEN delta / ?3 ELSE 0 END), SUM(CASE WHEN delta > 0 THEN delta % ?3 ELSE 0 END),"
        " SUM(CASE WHEN delta < 0 THEN -(delta / ?3) ELSE 0 END), SUM(CASE WHEN delta < 0 THEN -(delta % ?3) ELSE 0 END)"
        " FROM ledger WHERE created_at >= ?2 GROUP BY 1");
    ledger.Bind(1, kDay).Bind(2, first).Bind(3, kSplit);
    while (ledger.Step()) {
        if (Day* day = slot(ledger.Int(0))) {
            day->issued.Add(ledger.Int(1), kSplit);
            day->issued.Add(ledger.Int(2));
            day->spent.Add(ledger.Int(3), kSplit);
            day->spent.Add(ledger.Int(4));
        }
    }
    return out;
}

std::vector<ReportStore::LedgerRow> ReportStore::Ledger(std::string_view userId, int64_t limit)
{
    auto connection = mDatabase.Acquire();
    // Ordering by id rather than time keeps entries written in the same second in a definite
    // order.
    auto row = connection->Prepare(
        "SELECT created_at, currency, delta, source FROM ledger WHERE user_id = ? ORDER BY id DESC LIMIT ?");
    row.Bind(1, userId).Bind(2, limit);
    std::vector<LedgerRow> rows;
    while (row.Step()) {
        rows.push_back({row.Int(0), row.Text(1), row.Int(2), row.Text(3)});
    }
    return rows;
}

} // namespace parkfuse::server
