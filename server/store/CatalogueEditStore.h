#pragma once

#include "server/store/Catalogue.h"

#include <functional>
#include <nlohmann/json.hpp>

#include <cstdint>

namespace parkfuse::server {

class Connection;
class Database;

// The operator's edits of the ad accounts and the cross-promotion entries.
class CatalogueEditStore {
public:
    // Runs inside the edit's transaction, once the edit is made.
    using OnEdited = std::function<void(Connection&)>;

    explicit CatalogueEditStore(Database& database) : mDatabase(database) {}

    // Replaces the index-th ad account (in listing order); false when there is none.
    bool SetAdAccount(size_t index, const nlohmann::json& entry, const OnEdited& onEdited = {});
    // Replaces one promotion entry's weight and links; false for an unknown id.
    bool SetPromotionAd(const PromotionAd& ad, const OnEdited& onEdited = {});

private:
    Database& mDatabase;
};

} // namespace parkfuse::server
