#pragma once

#include "server/store/Catalogue.h"
#include "server/store/RequestMark.h"

#include <cstdint>
#include <string_view>

namespace parkfuse::server {

class Database;

class WithdrawalStore {
public:
    struct Request {
        std::string_view userId;
        const Product* product = nullptr;
        int64_t countryId = 0;
        std::string_view phone;
        std::string_view email;
        const RequestMark* mark = nullptr; // recorded with the charge
    };

    explicit WithdrawalStore(Database& database) : mDatabase(database) {}

    // Charges the product's cost and stores the payout request, in one transaction.
    // False (nothing charged, the mark not recorded) when the balance does not cover the
    // cost. Throws AlreadyServed.
    bool Withdraw(const Request& request, int64_t now);
    // Payout requests waiting to be paid, for the admin listing.
    int64_t CountPending(std::string_view userId);

private:
    Database& mDatabase;
};

} // namespace parkfuse::server
