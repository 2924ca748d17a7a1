#pragma once

#include "server/http/HttpAnswer.h"
#include "server/http/HttpCall.h"
#include "server/http/LoggedPath.h"

#include <optional>
#include <string>
#include <string_view>

namespace parkfuse::server {

// What the HTTP front serves. A request goes first to AnswerAtOnce, on the network thread
// that read it; what that leaves goes to Answer on a worker thread. Both may be called from
// several threads at once.
class HttpHandler {
public:
    virtual ~HttpHandler() = default;

    // The answer to a GET of target (the request-target as sent: path, "?", query).
    virtual HttpAnswer Answer(std::string_view target) = 0;
    // The same answer when it can be made without waiting for anything (a lock, a round trip,
    // a long computation): a network thread serves many connections and must never be held.
    // Empty sends the request to Answer.
    virtual std::optional<HttpAnswer> AnswerAtOnce(std::string_view /*target*/) { return std::nullopt; }
    // The whole answer to a request the front refuses itself: 400 (unreadable), 404 (not a
    // method served), 413 (body too large) or 431 (head too large). Runs on a network thread.
    virtual HttpAnswer Refusal(int status) = 0;
    // A request path as the log shows it: a path the handler serves by its own name, any
    // other masked (see LoggedPath). Safe from any thread.
    virtual std::string LoggedName(std::string_view path) const { return LoggedPath(path); }
    // A handler that takes POSTs and cookies answers every request here instead.
    virtual bool TakesForms() const { return false; }
    // Every request arrives here; by default its target goes to Answer.
    virtual HttpAnswer Serve(const HttpCall& call) { return Answer(call.target); }
    // True for a path that takes a POST with a body of up to HttpLimits::maxUploadBody (beyond
    // the forms of TakesForms). Runs on a network thread.
    virtual bool TakesUpload(std::string_view /*path*/) const { return false; }
};

} // namespace parkfuse::server
