/*
 * Declares the account handlers, which AddRoutes binds to the router by path. The routes point
 * back at this object, so it must outlive the router's use of them. Its three stores share the one
 * database passed to the constructor.
 */
#pragma once

#include "server/api/ApiRouter.h"
#include "server/store/AccountStore.h"
#include "server/store/InviteStore.h"
#include "server/store/SettingsStore.h"

namespace parkfuse::server {

// The clock, registration, login, the player's invitation data and entering an inviter's code.
class AccountApi {
public:
    explicit AccountApi(Database& database) : mAccounts(database), mSettings(database), mInvites(database) {}

    void AddRoutes(ApiRouter& router);

private:
    nlohmann::json Time(const ApiRequest& request);
    nlohmann::json Register(const ApiRequest& request);
    nlohmann::json Login(const ApiRequest& request);
    nlohmann::json UserInfo(const ApiRequest& request);
    nlohmann::json Invite(const ApiRequest& request);

    AccountStore mAccounts;
    SettingsStore mSettings;
    InviteStore mInvites;
};

} // namespace parkfuse::server
