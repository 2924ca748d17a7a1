#pragma once

#include "engine/net/QueryText.h"
#include "server/console/SessionTable.h"
#include "server/store/AuditStore.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace parkfuse::server {

// One signed-in request as a page sees it.
struct ConsoleRequest {
    std::string path;
    net::QueryParams query;
    net::QueryParams form; // a POST's fields
    SessionTable::Session session;
    int64_t now = 0;

    // The first value of a field; empty when absent.
    static std::string Value(const net::QueryParams& params, std::string_view name);
    std::string Query(std::string_view name) const { return Value(query, name); }
    std::string Form(std::string_view name) const { return Value(form, name); }
    // An audit entry of this request's session.
    AuditStore::Entry Audit(std::string action, std::string detail) const;
};

// What a page's change leads to: a notice on the page shown next.
struct ConsoleOutcome {
    std::string notice;
    bool failure = false;
    std::string back; // path and query to return to; the page's own path when empty
};

} // namespace parkfuse::server
