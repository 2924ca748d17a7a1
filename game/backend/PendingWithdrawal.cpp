/*
 * Keeps a single withdrawal as JSON text in LocalCache: Store overwrites the record before it,
 * Clear empties it, and Load turns the text back into a struct. Load returns the record only if
 * its idempotency key is well formed.
 */
#include "game/backend/PendingWithdrawal.h"

#include "engine/net/IdempotencyKey.h"
#include "game/data/FieldReader.h"
#include "game/persistence/LocalCache.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace Vornhal {

std::optional<PendingWithdrawal> PendingWithdrawal::Load()
{
    const std::string text = LocalCache::GetString(STORE_KEY, "");
    if (text.empty())
        return std::nullopt;
    // With false, text that is not JSON gives a discarded value instead of an exception.
    const auto record = nlohmann::json::parse(text, nullptr, false);
    PendingWithdrawal pending;
    std::vector<std::string> errors;
    FieldReader fields(record, std::string(STORE_KEY), errors);
    fields.Need("key", pending.key);
    fields.Need("productId", pending.productId);
    fields.Need("countryId", pending.countryId);
    fields.Get("phone", pending.phone);
    fields.Get("email", pending.email);
    fields.Get("sentAt", pending.sentAt);
    LogDataErrors(errors);
    // Problems in other fields are only logged. The key decides, because without it the service
    // could not tell a resend from a new withdrawal.
    if (!parkfuse::net::IdempotencyKey::IsWellFormed(pending.key)) {
        spdlog::error("The stored withdrawal on its way cannot be read; it is not sent again");
        return std::nullopt;
    }
    return pending;
}

void PendingWithdrawal::Store() const
{
    LocalCache::SetString(STORE_KEY, nlohmann::json{{"key", key},
                                                    {"productId", productId},
                                                    {"countryId", countryId},
                                                    {"phone", phone},
                                                    {"email", email},
                                                    {"sentAt", sentAt}}
                                         .dump());
}

void PendingWithdrawal::Clear()
{
    LocalCache::SetString(STORE_KEY, "");
}

} // namespace Vornhal
