#pragma once

namespace parkfuse::server {

class Connection;

// The backend's tables. Amounts of every currency are kept in thousandths of a unit
// (integers), so sums stay exact and CHECK constraints guard against negative balances.
class Schema {
public:
    // Creates whatever is missing; safe to run on every start.
    static void Apply(Connection& connection);
};

} // namespace parkfuse::server
