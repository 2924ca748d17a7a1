#pragma once

#include "server/api/ApiRouter.h"
#include "server/store/AccountStore.h"
#include "server/store/RecoveryCodeStore.h"

namespace parkfuse::server {

// Recovery codes: a new one for the account (shown once, stored only as a salted slow hash,
// replacing the old), and the account of a code typed on another computer. Wrong codes count
// against the address they came from; past the limit that address is refused for a while,
// right codes too.
class RecoveryApi {
public:
    explicit RecoveryApi(Database& database) : mCodes(database), mAccounts(database) {}

    void AddRoutes(ApiRouter& router);

private:
    nlohmann::json NewCode(const ApiRequest& request);
    nlohmann::json Recover(const ApiRequest& request);
    [[noreturn]] void Wrong(const ApiRequest& request);

    RecoveryCodeStore mCodes;
    AccountStore mAccounts;
};

} // namespace parkfuse::server
