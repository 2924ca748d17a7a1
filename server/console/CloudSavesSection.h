#pragma once

#include "server/console/ConsoleRequest.h"

#include <string>

namespace parkfuse::server {

class Database;
struct Account;

// The account page's cloud saves: when each was made and received, its size and kind (newest,
// older, kept aside), never its content; and whether the account has a recovery code (when it
// was made, never the code). A save can be removed.
class CloudSavesSection {
public:
    static constexpr std::string_view kRemoveAction = "remove-save";

    static std::string Render(Database& database, const Account& account, const ConsoleRequest& request);
    // The form's "save" of the account "user" is removed, with an audit entry.
    static ConsoleOutcome Remove(Database& database, const ConsoleRequest& request, const std::string& back);
};

} // namespace parkfuse::server
