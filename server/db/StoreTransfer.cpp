/*
 * Moves the store's rows between databases as text, one JSON object per line: a header with format
 * and schema version, a line for each row, then the row count. The table list drives both
 * directions: it gives the SQL its names, the rows their order and each value its expected type.
 * Export and Import each work inside one transaction, and Import commits only after the closing
 * count has matched, so a file cut short is never committed.
 */
#include "server/db/StoreTransfer.h"

#include "server/db/Database.h"
#include "server/db/Schema.h"
#include "server/db/Transaction.h"

#include <nlohmann/json.hpp>

#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace parkfuse::server {
namespace {

// Import compares the header with this exact text, so changing it makes exports written before the
// change unreadable.
constexpr const char* kFormat = "parkfuse-server export";

struct Column {
    const char* name;
    // Chooses Int or Text when exporting, and the JSON type that is accepted when importing.
    bool integer;
};

// The position of a column here is also its position in the exported row, so reordering columns
// changes the meaning of rows already exported.
struct Table {
    const char* name;
    const char* order; // rows in an order that keeps what the listings rely on
    std::vector<Column> columns;
};

// Parents before children, so foreign keys hold at every insert.
const std::vector<Table>& Tables()
{
    // A column not listed is not carried over. accounts.rowid is one: the import numbers it
    // afresh, and as rows arrive sorted by created_at and the old rowid, the new numbers keep that
    // order.
    static const std::vector<Table> tables = {
        {"settings", "key", {{"key", false}, {"value", false}}},
        {"accounts", "created_at, rowid",
            {{"user_id", false}, {"app_key", false}, {"currency", false}, {"invite_code", false},
                {"from_invite_code", false}, {"invite_amount", true}, {"invite_reward", true},
                {"created_at", true}}},
        {"blacklist", "user_id", {{"user_id", false}}},
        {"request_keys", "user_id, request_key",
            {{"user_id", false}, {"request_key", false}, {"created_at", true}}},
        {"cloud_saves", "id",
            {{"id", true}, {"user_id", false}, {"install", false}, {"saved_at", true}, {"received_at", true},
                {"size", true}, {"aside", true}, {"body", false}}},
        {"recovery_codes", "user_id",
            {{"user_id", false}, {"selector", false}, {"hash", false}, {"created_at", true}}},
        {"balances", "user_id, currency", {{"user_id", false}, {"currency", false}, {"amount", true}}},
        {"ledger", "id",
            {{"id", true}, {"user_id", false}, {"currency", false}, {"delta", true}, {"source", false},
                {"created_at", true}}},
        {"withdrawals", "id",
            {{"id", true}, {"user_id", false}, {"product_id", true}, {"country_id", true}, {"currency", false},
                {"cost", true}, {"phone", false}, {"email", false}, {"status", false}, {"created_at", true}}},
        {"products", "sort",
            {{"id", true}, {"currency", false}, {"name", false}, {"img", false}, {"cost", true},
                {"param_name", false}, {"param_img", false}, {"sort", true}}},
        {"countries", "sort",
            {{"id", true}, {"name", false}, {"abbr", false}, {"img", false}, {"weigh", false}, {"sort", true}}},
        {"ad_accounts", "sort", {{"sort", true}, {"entry", false}}},
        {"promotions", "sort", {{"position", false}, {"banner_rule", false}, {"sort", true}}},
        {"promotion_ads", "sort",
            {{"id", true}, {"position", false}, {"weigh", true}, {"url", false}, {"icon", false},
                {"icon_type", false}, {"long_url", false}, {"sort", true}}},
        {"promotion_counts", "mp_id, type", {{"mp_id", true}, {"type", false}, {"count", true}}},
        {"console_audit", "id",
            {{"id", true}, {"created_at", true}, {"session", false}, {"action", false}, {"detail", false}}},
        {"seen_requests", "sign", {{"sign", false}, {"ts", true}}},
        {"daily_credits", "user_id, currency",
            {{"user_id", false}, {"currency", false}, {"day", true}, {"credited", true}}},
        {"earning_rules", "app_key", {{"app_key", false}, {"action", false}, {"enabled", true}}},
        {"earning_accounts", "user_id",
            {{"user_id", false}, {"ledger_seen", true}, {"level", true}, {"sign_row", true}, {"sign_at", true},
                {"boxes", true}, {"prizes", true}, {"prize_at", true}, {"paid_spins", true}, {"work_seconds", true},
                {"zones_low", true}, {"zones_high", true}}},
        {"earning_progress", "user_id, source",
            {{"user_id", false}, {"source", false}, {"count", true}, {"amount", true}, {"first_at", true},
                {"last_at", true}}},
        {"account_holds", "user_id",
            {{"user_id", false}, {"state", false}, {"held_at", true}, {"decided_at", true}, {"breaks", true}}},
        {"rule_breaks", "user_id, rule, source",
            {{"user_id", false}, {"rule", false}, {"source", false}, {"count", true}, {"claimed", true},
                {"allowed", true}, {"first_at", true}, {"last_at", true}, {"detail", false}}},
    };
    return tables;
}

// Used for both the SELECT and the INSERT, which keeps value i of a row matched to column i. For
// balances it gives "user_id, currency, amount".
std::string ColumnList(const Table& table)
{
    std::string list;
    for (const auto& column : table.columns) {
        list += (list.empty() ? "" : ", ") + std::string(column.name);
    }
    return list;
}

// The import takes table names for its SQL from the list, not from the file: a name in the file
// only selects an entry, and an unknown one ends the import.
const Table& FindTable(const std::string& name)
{
    for (const auto& table : Tables()) {
        if (name == table.name) {
            return table;
        }
    }
    throw std::runtime_error("unknown table in export: " + name);
}

void InsertRow(Connection& connection, const Table& table, const nlohmann::json& row)
{
    // A line without "row" arrives here as JSON null, which is not an array and is refused as
    // well.
    if (!row.is_array() || row.size() != table.columns.size()) {
        throw std::runtime_error(std::string("malformed row of ") + table.name);
    }
    std::string marks;
    for (size_t i = 0; i < table.columns.size(); ++i) {
        marks += (i == 0 ? "?" : ", ?");
    }
    // The text is the same for each row of a table, so the connection's statement cache can serve
    // it again. For balances it ends in VALUES(?, ?, ?).
    auto insert = connection.Prepare(
        "INSERT INTO " + std::string(table.name) + "(" + ColumnList(table) + ") VALUES(" + marks + ")");
    for (size_t i = 0; i < table.columns.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        const auto& value = row[i];
        // Nothing is converted: an integer column takes 5 but refuses "5", 5.0 and null, and a
        // text column takes only strings.
        if (table.columns[i].integer && value.is_number_integer()) {
            insert.Bind(index, value.get<int64_t>());
        } else if (!table.columns[i].integer && value.is_string()) {
            insert.Bind(index, value.get<std::string>());
        } else {
            throw std::runtime_error(std::string("malformed value in ") + table.name + "." + table.columns[i].name);
        }
    }
    insert.Run();
}

} // namespace

int64_t StoreTransfer::Export(Database& database, std::ostream& out)
{
    auto connection = database.Acquire();
    // One snapshot of every table (on SQLite a write lock, on PostgreSQL a consistent read).
    Transaction transaction(*connection);
    // PostgreSQL accepts this only before the transaction's first query, and Schema::Version below
    // already runs one. At READ COMMITTED each SELECT would have its own snapshot, so a ledger row
    // could name an account created after the accounts were written out.
    if (connection->Kind() == Dialect::Postgres) {
        connection->Exec("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ");
    }
    // dump() escapes line breaks inside strings, so each object stays on one line and Import can
    // split the file with getline.
    out << nlohmann::json{{"format", kFormat}, {"version", Schema::Version(*connection)}}.dump() << '\n';
    int64_t rows = 0;
    for (const auto& table : Tables()) {
        auto row = connection->Prepare(
            "SELECT " + ColumnList(table) + " FROM " + table.name + " ORDER BY " + table.order);
        while (row.Step()) {
            nlohmann::json values = nlohmann::json::array();
            for (size_t i = 0; i < table.columns.size(); ++i) {
                const int column = static_cast<int>(i);
                if (table.columns[i].integer) {
                    values.push_back(row.Int(column));
                } else {
                    values.push_back(row.Text(column));
                }
            }
            out << nlohmann::json{{"table", table.name}, {"row", values}}.dump() << '\n';
            ++rows;
        }
    }
    out << nlohmann::json{{"end", rows}}.dump() << '\n';
    // A stream that has failed stays failed, so this one test also covers the writes of the rows
    // before it.
    if (!out) {
        throw std::runtime_error("cannot write the export");
    }
    transaction.Commit();
    return rows;
}

int64_t StoreTransfer::Import(Database& database, std::istream& in)
{
    std::string line;
    if (!std::getline(in, line)) {
        throw std::runtime_error("empty export");
    }
    // With exceptions turned off, text that is not JSON parses to a discarded value, which is not
    // an object and fails the next test.
    const auto header = nlohmann::json::parse(line, nullptr, false);
    if (!header.is_object() || header.value("format", "") != kFormat) {
        throw std::runtime_error("not a parkfuse-server export");
    }
    auto connection = database.Acquire();
    Transaction transaction(*connection);
    // The versions must be equal because the column lists fit one schema only. A missing version
    // reads as -1, which no database has.
    if (header.value("version", -1) != Schema::Version(*connection)) {
        throw std::runtime_error("the export's schema version differs from this database's");
    }
    {
        // Balances, ledger and the other tables that reference accounts must be empty when
        // accounts is, so the deletes below cannot remove them. They do clear blacklist,
        // console_audit and seen_requests.
        auto accounts = connection->Prepare("SELECT COUNT(*) FROM accounts");
        if (accounts.Step() && accounts.Int(0) > 0) {
            throw std::runtime_error("the database holds accounts already; import into an empty one");
        }
    }
    // Whatever a seed put there gives way to the export's own settings and catalogue.
    for (auto table = Tables().rbegin(); table != Tables().rend(); ++table) {
        // Going backwards removes children first, such as promotion_ads before promotions, so no
        // foreign key is left pointing at a deleted row.
        connection->Exec(("DELETE FROM " + std::string(table->name)).c_str());
    }
    int64_t rows = 0;
    bool ended = false;
    while (std::getline(in, line)) {
        const auto entry = nlohmann::json::parse(line, nullptr, false);
        if (entry.is_object() && entry.contains("end")) {
            // The count must equal the rows inserted so far, so a file that lost lines in the
            // middle is refused too. Anything after this line is ignored.
            ended = entry["end"] == rows;
            break;
        }
        if (!entry.is_object() || !entry.contains("table") || !entry["table"].is_string()) {
            throw std::runtime_error("malformed line " + std::to_string(rows + 2) + " of the export");
        }
        InsertRow(*connection, FindTable(entry["table"].get<std::string>()), entry.value("row", nlohmann::json()));
        ++rows;
    }
    if (!ended) {
        throw std::runtime_error("the export is incomplete");
    }
    if (connection->Kind() == Dialect::Postgres) {
        // Ids the database numbers continue after the imported ones.
        for (const char* table : {"ledger", "withdrawals", "console_audit", "cloud_saves"}) {
            // Rows inserted with their own ids do not advance the sequence, and the next insert
            // would collide with one of them. With false, setval makes the given number the next
            // one handed out: a highest id of 41 gives 42, and an empty table starts at 1.
            connection->Exec((std::string("SELECT setval(pg_get_serial_sequence('") + table + "', 'id'), "
                "COALESCE(MAX(id), 0) + 1, false) FROM " + table).c_str());
        }
        connection->Exec("SELECT setval(pg_get_serial_sequence('accounts', 'rowid'), "
                         "COALESCE(MAX(rowid), 0) + 1, false) FROM accounts");
    }
    transaction.Commit();
    return rows;
}

} // namespace parkfuse::server
