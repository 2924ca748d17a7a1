#pragma once

#include "server/api/ApiRouter.h"
#include "server/store/CloudSaveStore.h"

namespace parkfuse::server {

// The game's progress in the cloud: an upload (a POST whose body is the save, bound to the
// signature by its digest), the account's saves, and one save to restore. Like every user path,
// each answers only an account of the signing application (the router's check).
class CloudSaveApi {
public:
    static constexpr size_t kMaxEntries = 4096;
    static constexpr size_t kMaxEntryKey = 256;

    explicit CloudSaveApi(Database& database) : mSaves(database) {}

    void AddRoutes(ApiRouter& router);

private:
    nlohmann::json Upload(const ApiRequest& request);
    nlohmann::json List(const ApiRequest& request);
    nlohmann::json Fetch(const ApiRequest& request);

    CloudSaveStore mSaves;
};

} // namespace parkfuse::server
