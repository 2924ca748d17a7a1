#pragma once

namespace parkfuse::server {

class Connection;

// The backend's tables, as numbered versions. Amounts of every currency are kept in
// thousandths of a unit (integers), so sums stay exact and CHECK constraints guard against
// negative balances.
class Schema {
public:
    // Brings the schema up to the latest version, in one transaction; the number of
    // versions applied. Throws when the database is newer than this program.
    static int Migrate(Connection& connection);
    static int Latest();
    // The version the database is at (0 when new).
    static int Version(Connection& connection);
};

} // namespace parkfuse::server
