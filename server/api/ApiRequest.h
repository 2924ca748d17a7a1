#pragma once

#include "engine/net/QueryText.h"
#include "server/seed/AppInfo.h"
#include "server/store/Account.h"
#include "server/store/RequestMark.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace parkfuse::server {

// A request whose envelope has been checked: signed by a known application, fresh, and
// (on user paths) from a known account. The readers refuse a missing or malformed
// parameter by throwing ApiFailure(BadRequest).
class ApiRequest {
public:
    static constexpr size_t kMaxCurrency = 32;

    ApiRequest(net::QueryParams params, const AppInfo& app, int64_t now)
        : mParams(std::move(params)), mApp(app), mNow(now)
    {
    }

    std::optional<std::string_view> Find(std::string_view key) const;
    // A required text of at most maxLength bytes without control characters; empty only
    // when allowEmpty.
    std::string Text(std::string_view key, size_t maxLength, bool allowEmpty = false) const;
    // A required decimal integer in 0..10^18.
    int64_t Integer(std::string_view key) const;
    // A required amount in thousandths (see Amount), at least one thousandth: an amount
    // that rounds to nothing is refused as malformed.
    int64_t AmountOf(std::string_view key) const;
    // A required currency name; refused unless it is the application's currency.
    std::string CurrencyOf(std::string_view key) const;

    // The body of a POST (the upload path's), and the client's address; empty when none.
    std::string_view Body() const { return mBody; }
    std::string_view Peer() const { return mPeer; }
    void SetCall(std::string_view body, std::string_view peer)
    {
        mBody = body;
        mPeer = peer;
    }

    const AppInfo& App() const { return mApp; }
    int64_t Now() const { return mNow; }
    // The caller's account; present on every user path.
    const Account& User() const { return *mAccount; }
    void SetUser(Account account) { mAccount = std::move(account); }
    // The mark a state-changing request leaves with its change; null on other paths.
    const RequestMark* Mark() const { return mMark ? &*mMark : nullptr; }
    void SetMark(RequestMark mark) { mMark = std::move(mark); }

private:
    net::QueryParams mParams;
    const AppInfo& mApp;
    int64_t mNow;
    std::string_view mBody;
    std::string_view mPeer;
    std::optional<Account> mAccount;
    std::optional<RequestMark> mMark;
};

} // namespace parkfuse::server
