/*
 * Looks up request fields and fills in audit entries with the request's own time and session id,
 * so pages supply only action and detail.
 */
#include "server/console/ConsoleRequest.h"

namespace parkfuse::server {

std::string ConsoleRequest::Value(const net::QueryParams& params, std::string_view name)
{
    for (const auto& [key, value] : params) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

AuditStore::Entry ConsoleRequest::Audit(std::string action, std::string detail) const
{
    return {now, session.id, std::move(action), std::move(detail)};
}

} // namespace parkfuse::server
