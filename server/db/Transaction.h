#pragma once

#include "server/db/WriteGate.h"

namespace parkfuse::server {

class Connection;

// A write transaction (on SQLite BEGIN IMMEDIATE: the write lock is taken up front, waiting
// for the busy time-out, instead of failing at the first write); rolls back unless committed. Passes the
// connection's write gate first, where it has one.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    void Commit();

private:
    Connection& mConnection;
    WriteGate::Pass mPass;
    bool mOpen = true;
};

} // namespace parkfuse::server
