#pragma once

#include <cstdint>
#include <iosfwd>

namespace parkfuse::server {

class Database;

// Moves a whole store between engines (an operator outgrowing SQLite): every table as JSON
// lines, one row a line, after a header naming the schema version.
class StoreTransfer {
public:
    // Writes every row; the number written.
    static int64_t Export(Database& database, std::ostream& out);
    // Replaces the store's contents with an export of the same schema version, in one
    // transaction. Refuses (throws, nothing changed) a store that holds accounts already or
    // a file that is not a complete export.
    static int64_t Import(Database& database, std::istream& in);
};

} // namespace parkfuse::server
