#pragma once

#include "server/api/ApiCall.h"
#include "server/api/ApiReply.h"
#include "server/api/ApiRequest.h"
#include "server/seed/AppRegistry.h"
#include "server/store/AccountStore.h"
#include "server/store/ReplayStore.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace parkfuse::server {

class Database;

// Checks every request's envelope before its handler runs: size bounds, a known
// application, the signature, a time stamp within the window, no replay of a
// state-changing request, and on user paths a known account of the signing application that
// is not black-listed. A state-changing request on a user path that carries an idempotency key
// is served once per account and key, however it is stamped; one without a key once per signature.
class ApiRouter {
public:
    enum class Access {
        Public,          // any signed request
        User,            // a known account that is not black-listed
        UserEvenBlocked, // a known account; the handler reports the black list itself
    };
    // Returns the reply's "data"; refuses by throwing ApiFailure.
    using Handler = std::function<nlohmann::json(const ApiRequest&)>;
    struct Route {
        Access access = Access::User;
        bool changesState = false; // refused when its key (or signed query) was seen before
        Handler handler;
        bool anyTimestamp = false; // the clock sync: a device whose clock is off must reach it
        // Only reads the store: its statements share one read (see ReadScope), and on SQLite
        // it may be answered at once on the calling thread (HandleAtOnce).
        bool readsOnly = false;
        bool takesBody = false;    // served as a POST with a body, and only so
    };

    static constexpr int64_t kTimestampWindow = 300; // seconds either side of the clock
    static constexpr size_t kMaxQuery = 2048;
    static constexpr size_t kMaxParams = 24;
    static constexpr size_t kMaxKey = 32;
    static constexpr size_t kMaxValue = 512;

    ApiRouter(const AppRegistry& apps, Database& database, std::function<int64_t()> clock);

    // A handler that calls a member function of a handler object.
    template <class T>
    static Handler Bind(T* object, nlohmann::json (T::*method)(const ApiRequest&))
    {
        return [object, method](const ApiRequest& request) { return (object->*method)(request); };
    }

    // The application check of every user path: an account answers only to the application
    // it was registered under, whatever another application's key signs.
    static bool AccountBelongsToSigningApp(const Account& account, const AppInfo& app);

    void Add(std::string path, Route route);
    bool Knows(std::string_view path) const;
    // The reply to a GET (or, on a path that takes a body, a POST) of path with the raw (still
    // escaped) query text. Never throws.
    ApiReply Handle(std::string_view path, std::string_view query, const ApiCall& call = {});
    // The same reply to a GET when it can be made on the calling thread without waiting: an
    // unknown path, or a route that only reads, on SQLite, whose reads find no lock held against
    // them and end within kAtOnceBudget. Empty otherwise: the request is then for Handle, on a
    // thread that may wait. Never throws.
    std::optional<ApiReply> HandleAtOnce(std::string_view path, std::string_view query);
    // True for a path served as a POST with a body.
    bool TakesBody(std::string_view path) const;

private:
    ApiReply Serve(const Route& route, std::string_view query, bool atOnce, const ApiCall& call);
    ApiReply Dispatch(const Route& route, std::string_view query, const ApiCall& call);
    // Runs serve, turning what it throws into a failure reply; empty when atOnce and the
    // store would have made it wait.
    template <class Work>
    std::optional<ApiReply> Guarded(std::string_view path, bool atOnce, const Work& serve);

    Database& mDatabase;
    const AppRegistry& mApps;
    AccountStore mAccounts;
    ReplayStore mReplays;
    std::function<int64_t()> mClock;
    std::map<std::string, Route, std::less<>> mRoutes;
};

} // namespace parkfuse::server
