#pragma once

#include "server/http/HttpFront.h"
#include "server/api/ApiReply.h"
#include "server/http/HttpHandler.h"

#include <string>

namespace parkfuse::server {

class ApiService;

// The service on the HTTP front: every GET goes to the service; "/healthz" answers while
// the database does. What needs no waiting (see ApiRouter::HandleAtOnce) is answered on the
// network thread, the rest on a worker. One log line per request: path, code, milliseconds.
class ApiServer : private HttpHandler {
public:
    using Options = HttpFront::Options;

    ApiServer(ApiService& service, Options options);
    ApiServer(const ApiServer&) = delete;
    ApiServer& operator=(const ApiServer&) = delete;
    ~ApiServer() override;

    // Binds host:port (port 0 picks a free one) and returns the bound port. Throws
    // std::runtime_error when the address cannot be bound.
    int Bind(const std::string& host, int port) { return mFront.Bind(host, port); }
    // Serves until Stop; false when the server failed.
    bool Run() { return mFront.Run(); }
    // Safe from any thread; returns at once.
    void Stop() { mFront.Stop(); }
    bool IsRunning() const { return mFront.IsRunning(); }

private:
    HttpAnswer Answer(std::string_view target) override;
    std::optional<HttpAnswer> AnswerAtOnce(std::string_view target) override;
    HttpAnswer Serve(const HttpCall& call) override;
    bool TakesUpload(std::string_view path) const override;
    HttpAnswer Refusal(int status) override;
    std::string LoggedName(std::string_view path) const override;
    static ApiReply Health(bool healthy);

    ApiService& mService;
    HttpFront mFront;
};

} // namespace parkfuse::server
