/*
 * Serves balance changes, balance queries and cash-outs for the account the router has already
 * identified. Each handler first reads and checks its parameters, then calls the stores, and turns
 * their outcomes into ApiFailure codes. The two routes that change state pass the request's mark
 * to the store along with the change, so that a repeated request can be recognised.
 */
#include "server/api/BalanceApi.h"

#include "server/api/ApiFailure.h"
#include "server/store/Amount.h"

#include <algorithm>
#include <cctype>

namespace parkfuse::server {
namespace {

std::string Trimmed(std::string text)
{
    // Takes unsigned char because isspace is undefined for negative values, which bytes of UTF-8
    // text can be where char is signed.
    auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), space));
    // base() turns the reverse iterator into the position just after the last character kept. A
    // text of spaces alone is already empty here, and nothing more is erased.
    text.erase(std::find_if_not(text.rbegin(), text.rend(), space).base(), text.end());
    return text;
}

// A phone number as people type it: digits with spaces, dashes, dots, brackets and a
// leading plus; between 5 and 20 digits.
bool IsPhone(std::string_view phone)
{
    int digits = 0;
    for (size_t i = 0; i < phone.size(); ++i) {
        const char c = phone[i];
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (!(c == ' ' || c == '-' || c == '.' || c == '(' || c == ')' || (c == '+' && i == 0))) {
            return false;
        }
    }
    // Only digits count towards the length: "+12 345" has five and passes, "1234" is too short,
    // and "12+345" has already failed because its plus is not in front.
    return digits >= 5 && digits <= 20;
}

// One "@" with text on both sides, a dot in the domain and no spaces.
bool IsEmail(std::string_view email)
{
    const size_t at = email.find('@');
    if (at == 0 || at == std::string_view::npos || email.find('@', at + 1) != std::string_view::npos) {
        return false;
    }
    const std::string_view domain = email.substr(at + 1);
    const size_t dot = domain.find('.');
    return dot != std::string_view::npos && dot > 0 && dot + 1 < domain.size()
        && email.find(' ') == std::string_view::npos;
}

} // namespace

// The bound handlers keep a pointer to this object, so it must live as long as the router may call
// them.
void BalanceApi::AddRoutes(ApiRouter& router)
{
    using Access = ApiRouter::Access;
    router.Add("/api/extApi/sign/user/data/change", {Access::User, true, ApiRouter::Bind(this, &BalanceApi::Change)});
    router.Add("/api/extApi/sign/user/data/query",
        {.access = Access::User, .handler = ApiRouter::Bind(this, &BalanceApi::Query), .readsOnly = true});
    router.Add("/api/extApi/h5/withdraw", {Access::User, true, ApiRouter::Bind(this, &BalanceApi::Withdraw)});
}

nlohmann::json BalanceApi::Change(const ApiRequest& request)
{
    const std::string currency = request.CurrencyOf("dataKey");
    const int64_t value = request.AmountOf("value");
    const std::string source = request.Text("source", kMaxSource, true);
    const std::string type = request.Text("type", 16);
    if (type != "increase" && type != "decrease") {
        throw ApiFailure(ApiCode::BadRequest, "type must be increase or decrease");
    }
    // AmountOf yields at least 1, so delta is never zero and its sign alone tells the direction:
    // 2500 thousandths with "decrease" become -2500.
    const int64_t delta = type == "increase" ? value : -value;
    const std::string& userId = request.User().userId;
    BalanceStore::Check check;
    if (mRules != nullptr) {
        // Captures locals by reference, so it may be called only while Change runs. A refusal is
        // thrown out through mBalances.Change and never reaches the switch. Without rules the
        // check stays empty.
        check = [&](Connection& connection) {
            const EarningRules::Change change{request.User(), request.App().appKey, currency, delta, source, request.Now()};
            if (mRules->Judge(connection, change) == EarningRules::Verdict::Refused) {
                throw ApiFailure(ApiCode::EarningRefused, "not an earning the game pays");
            }
        };
    }
    const int64_t dailyLimit = mSettings.Load().DailyCreditLimit();
    // Every outcome but Applied throws, so the reply below is built only for a change that was
    // made.
    switch (mBalances.Change(userId, currency, delta, source, request.Now(), request.Mark(), dailyLimit, check)) {
    case BalanceStore::Outcome::Applied:
        break;
    case BalanceStore::Outcome::TooLow:
        throw ApiFailure(ApiCode::InsufficientBalance, "balance too low");
    case BalanceStore::Outcome::AtMaximum:
        throw ApiFailure(ApiCode::BalanceLimit, "balance at its maximum");
    case BalanceStore::Outcome::OverDailyLimit:
        throw ApiFailure(ApiCode::DailyCreditLimit, "daily credit limit reached");
    }
    // Read back from the store rather than worked out from delta.
    return {{"value", Amount::ToUnits(mBalances.Query(userId, currency))}};
}

nlohmann::json BalanceApi::Query(const ApiRequest& request)
{
    const std::string currency = request.CurrencyOf("dataKey");
    return {{"value", Amount::ToUnits(mBalances.Query(request.User().userId, currency))}};
}

// The first failed check decides the code: form of the parameters, then the closed switch, then
// product and country, and the balance last, inside the store.
nlohmann::json BalanceApi::Withdraw(const ApiRequest& request)
{
    const int64_t productId = request.Integer("productId");
    const int64_t countryId = request.Integer("countryId");
    // The limit of 32 bytes applies before trimming, so surrounding spaces count towards it.
    const std::string phone = Trimmed(request.Text("phone", 32));
    const std::string email = Trimmed(request.Text("email", 254));
    if (!IsPhone(phone)) {
        throw ApiFailure(ApiCode::BadRequest, "bad phone number");
    }
    if (!IsEmail(email)) {
        throw ApiFailure(ApiCode::BadRequest, "bad e-mail address");
    }
    if (mSettings.Load().closeGlobalDraw) {
        throw ApiFailure(ApiCode::DrawClosed, "cash-out closed");
    }
    const auto product = mCatalogue.FindProduct(productId);
    // A product of another application's currency is not in this one's catalogue.
    if (!product || product->currency != request.App().currency) {
        throw ApiFailure(ApiCode::UnknownProduct, "unknown product");
    }
    if (!mCatalogue.HasCountry(countryId)) {
        throw ApiFailure(ApiCode::UnknownCountry, "unknown country");
    }
    // Holds a pointer to the local product, which therefore has to stay alive until Withdraw
    // returns.
    const WithdrawalStore::Request withdrawal{
        request.User().userId, &*product, countryId, phone, email, request.Mark()};
    if (!mWithdrawals.Withdraw(withdrawal, request.Now())) {
        throw ApiFailure(ApiCode::InsufficientBalance, "balance too low");
    }
    return nlohmann::json::object();
}

} // namespace parkfuse::server
