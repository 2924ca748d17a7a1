/*
 * Answers a request from its path and raw query text. Handle and HandleAtOnce look the route up,
 * Guarded turns whatever Serve throws into a failure reply, and Serve opens a shared read for
 * routes that only read before Dispatch checks the envelope and calls the handler. Dispatch's
 * checks build on each other: the application yields the secret for the signature, and the account
 * is looked up only for a signed, timely request. The route table has no lock, so all routes must
 * be added before requests arrive on several threads.
 */
#include "server/api/ApiRouter.h"

#include "engine/net/IdempotencyKey.h"
#include "engine/net/SignedQuery.h"
#include "server/api/ApiFailure.h"
#include "server/db/Database.h"
#include "server/db/DatabaseError.h"
#include "server/db/ReadScope.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <set>

namespace parkfuse::server {
namespace {

// A sign of any other length is refused before Verify runs.
constexpr size_t kSignLength = 40;

// Empty when the text is missing, longer than 19 characters, not a whole decimal number or beyond
// int64_t.
std::optional<int64_t> ParseTimestamp(std::string_view text)
{
    int64_t value = 0;
    if (text.empty() || text.size() > 19) {
        return std::nullopt;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use without reporting an error: "12x"
    // yields 12 with end at the "x". Comparing end with the text's end refuses such a tail.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The raw length is checked before parsing, so an oversized query costs no decoding: 2048 bytes
// pass, 2049 do not. The key and value limits apply to the parsed texts.
net::QueryParams ParseBounded(std::string_view query)
{
    if (query.size() > ApiRouter::kMaxQuery) {
        throw ApiFailure(ApiCode::RequestTooLarge, "request too large");
    }
    auto params = net::QueryText::Parse(query);
    if (!params) {
        throw ApiFailure(ApiCode::BadRequest, "malformed query");
    }
    if (params->size() > ApiRouter::kMaxParams) {
        throw ApiFailure(ApiCode::RequestTooLarge, "too many parameters");
    }
    // Holds views into params, so params must not change while the loop runs.
    std::set<std::string_view> keys;
    for (const auto& [key, value] : *params) {
        if (key.empty() || key.size() > ApiRouter::kMaxKey || value.size() > ApiRouter::kMaxValue) {
            throw ApiFailure(ApiCode::RequestTooLarge, "parameter too long");
        }
        // Dispatch's find returns the first match, so with "a=1&a=2" the second value would go
        // unnoticed; a repeated name is refused instead.
        if (!keys.insert(key).second) {
            throw ApiFailure(ApiCode::BadRequest, "repeated parameter: " + key);
        }
    }
    return std::move(*params);
}

} // namespace

bool ApiRouter::AccountBelongsToSigningApp(const Account& account, const AppInfo& app)
{
    return account.appKey == app.appKey;
}

// The router keeps references to apps and database, so both must outlive it. The replay store and
// the timestamp check share kTimestampWindow; changing it changes both.
ApiRouter::ApiRouter(const AppRegistry& apps, Database& database, std::function<int64_t()> clock)
    : mDatabase(database), mApps(apps), mAccounts(database), mReplays(database, kTimestampWindow),
      mClock(std::move(clock))
{
}

// A second route for the same path replaces the first.
void ApiRouter::Add(std::string path, Route route)
{
    mRoutes.insert_or_assign(std::move(path), std::move(route));
}

bool ApiRouter::Knows(std::string_view path) const
{
    return mRoutes.find(path) != mRoutes.end();
}

bool ApiRouter::TakesBody(std::string_view path) const
{
    const auto found = mRoutes.find(path);
    return found != mRoutes.end() && found->second.takesBody;
}

// The handler for ApiFailure must stand before the one for std::exception, its base, or every
// refusal would be reported as an internal error.
template <class Work>
std::optional<ApiReply> ApiRouter::Guarded(std::string_view path, bool atOnce, const Work& serve)
{
    try {
        return serve();
    } catch (const ApiFailure& failure) {
        // A refusal keeps the default HTTP status 200; the client learns of it from the code. An
        // unknown user, for example, gets status 200 with code 1201.
        return ApiReply::Failure(failure.Code(), failure.what());
    } catch (const DatabaseError& error) {
        // An empty result leaves the request unanswered so that Handle can serve it on a worker.
        // Without atOnce the same error goes on to the cases below.
        if (atOnce && error.WouldWait()) {
            return std::nullopt;
        }
        if (error.Kind() == DatabaseError::Fault::BadText) {
            return ApiReply::Failure(ApiCode::BadRequest, "text is not UTF-8");
        }
        // An outage is logged by the database once, not by every request that meets it.
        if (error.IsUnavailable()) {
            return ApiReply::Failure(ApiCode::Unavailable, "service unavailable", 503);
        }
        spdlog::error("{}: {}", path, error.what());
        return ApiReply::Failure(ApiCode::Internal, "internal error");
    } catch (const std::exception& error) {
        // The message is SQLite's or the library's, never a parameter's value.
        spdlog::error("{}: {}", path, error.what());
        return ApiReply::Failure(ApiCode::Internal, "internal error");
    }
}

ApiReply ApiRouter::Handle(std::string_view path, std::string_view query, const ApiCall& call)
{
    const auto found = mRoutes.find(path);
    // A body belongs to its upload path alone; that path takes nothing else.
    if (found == mRoutes.end() || found->second.takesBody != call.post) {
        return ApiReply::Failure(ApiCode::NotFound, "no such path", 404);
    }
    // The dereference holds because Guarded returns empty only when atOnce is true.
    return *Guarded(path, false, [&] { return Serve(found->second, query, false, call); });
}

std::optional<ApiReply> ApiRouter::HandleAtOnce(std::string_view path, std::string_view query)
{
    const auto found = mRoutes.find(path);
    if (found == mRoutes.end() || found->second.takesBody) {
        return ApiReply::Failure(ApiCode::NotFound, "no such path", 404);
    }
    // PostgreSQL answers over the network: its round trips are for the workers.
    if (!found->second.readsOnly || mDatabase.Kind() != Dialect::Sqlite) {
        return std::nullopt;
    }
    // The handler sees an empty peer here but the client's address through Handle, so a route that
    // only reads must not let its reply depend on Peer.
    return Guarded(path, true, [&] { return Serve(found->second, query, true, ApiCall{}); });
}

ApiReply ApiRouter::Serve(const Route& route, std::string_view query, bool atOnce, const ApiCall& call)
{
    if (!route.readsOnly) {
        return Dispatch(route, query, call);
    }
    // Opened before Dispatch so that the account lookup and the handler's reads fall within the
    // same scope, which ends when Dispatch returns.
    ReadScope reads(mDatabase, atOnce);
    return Dispatch(route, query, call);
}

ApiReply ApiRouter::Dispatch(const Route& route, std::string_view query, const ApiCall& call)
{
    net::QueryParams params = ParseBounded(query);
    // The views it returns point into params and may be used only until params is moved into the
    // request.
    auto find = [&params](std::string_view key) -> std::optional<std::string_view> {
        for (const auto& [name, value] : params) {
            if (name == key) {
                return value;
            }
        }
        return std::nullopt;
    };

    const AppInfo* app = mApps.Find(find("appKey").value_or(""));
    if (app == nullptr) {
        throw ApiFailure(ApiCode::UnknownApp, "unknown appKey");
    }
    const auto sign = find(net::SignedQuery::kSignKey);
    if (!sign || sign->size() != kSignLength || !net::SignedQuery::Verify(params, app->secret)) {
        throw ApiFailure(ApiCode::BadSignature, "bad signature");
    }
    const auto timestamp = ParseTimestamp(find(net::SignedQuery::kTimestampKey).value_or(""));
    // Read once, so the window check, the request, the mark and the replay store all work with the
    // same second.
    const int64_t now = mClock();
    // Both ends of the window are included: at now = 1000, stamps 700 to 1300 pass, while 699 and
    // 1301 are refused. A route with anyTimestamp skips the window but still needs a readable
    // number.
    if (!timestamp
        || (!route.anyTimestamp && (*timestamp < now - kTimestampWindow || *timestamp > now + kTimestampWindow))) {
        throw ApiFailure(ApiCode::StaleTimestamp, "timestamp out of range");
    }
    // Copied because sign is a view into params, which the next statement moves away.
    const std::string signature(*sign);
    ApiRequest request(std::move(params), *app, now);
    request.SetCall(call.body, call.peer);
    if (route.access != Access::Public) {
        const auto userId = request.Find("userId");
        auto account = userId && !userId->empty() ? mAccounts.Find(*userId) : std::nullopt;
        // An account of another application is as unknown as no account: its currency, invite
        // code and balance are that application's alone.
        if (!account || !AccountBelongsToSigningApp(*account, *app)) {
            throw ApiFailure(ApiCode::UnknownUser, "unknown userId");
        }
        // A UserEvenBlocked route lets a blocked account through to its handler.
        if (account->blocked && route.access == Access::User) {
            throw ApiFailure(ApiCode::Blacklisted, "account blocked");
        }
        request.SetUser(std::move(*account));
    }
    if (route.changesState) {
        RequestMark mark(signature, *timestamp);
        // A key belongs to an account: on a user path it replaces the signature as the mark.
        if (const auto key = request.Find(net::IdempotencyKey::kParam); key && route.access != Access::Public) {
            // Refused rather than ignored: falling back to the signature would let a retry with a
            // new time stamp, and so a new signature, count as a new request.
            if (!net::IdempotencyKey::IsWellFormed(*key)) {
                throw ApiFailure(ApiCode::BadRequest, "malformed parameter: idempotencyKey");
            }
            mark.key = std::string(*key);
            mark.userId = request.User().userId;
            mark.now = now;
        }
        request.SetMark(std::move(mark));
    }
    // A repeat comes to light only while the handler runs, as AlreadyServed, and becomes the
    // Replayed refusal here. Served is reached only when the handler returned normally.
    try {
        ApiReply reply = ApiReply::Success(route.handler(request));
        if (route.changesState) {
            mReplays.Served(now);
        }
        return reply;
    } catch (const AlreadyServed& served) {
        throw ApiFailure(ApiCode::Replayed, served.what());
    }
}

} // namespace parkfuse::server
