#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vornhal {

// A withdrawal sent and not yet answered for sure, kept in the local store: every resend, also
// after a restart, carries its idempotency key, so the service charges it once. Stored as JSON
// {"key", "productId", "countryId", "phone", "email", "sentAt"}; cleared to "".
struct PendingWithdrawal {
    static constexpr std::string_view STORE_KEY = "PendingWithdrawal";

    std::string key;
    std::int64_t productId = 0;
    std::int64_t countryId = 0;
    std::string phone;
    std::string email;
    std::int64_t sentAt = 0; // envelope time stamp of the last send; 0: none yet

    bool Same(std::int64_t product, std::int64_t country, std::string_view phoneNumber, std::string_view mail) const
    {
        return productId == product && countryId == country && phone == phoneNumber && email == mail;
    }

    // None when nothing waits (or the record cannot be read: one log line).
    static std::optional<PendingWithdrawal> Load();
    void Store() const;
    static void Clear();
};

} // namespace Vornhal
