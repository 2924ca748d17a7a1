#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace parkfuse::net {

// One request as the client sends it.
struct HttpRequest {
    std::string method = "GET";        // "GET" or "POST"
    std::string url;                   // complete, query included
    std::string body;                  // sent as is (POST)
    std::vector<std::string> headers;  // "Name: value"
    double timeoutSeconds = 15;        // the whole request; <= 0: no limit
    std::size_t maxBodyBytes = 16u << 20; // a longer reply fails
};

// What came back. `failure` is the client's own description of a failed request (no
// connection, name resolution, time-out, a reply too large); it is empty when a reply arrived,
// whatever its status.
struct HttpResponse {
    std::string failure;
    bool timedOut = false;
    bool reachedServer = false; // false only when the connection was never made
    long status = 0;
    std::string body;
};

class HttpTransfer;

// HTTP over libcurl's multi interface: Start never blocks, Poll moves every transfer on without
// waiting and completes those whose replies are in. Main thread only; call Poll once a frame.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The transfer runs while the returned handle lives; dropping it cancels the request.
    std::shared_ptr<HttpTransfer> Start(const HttpRequest& request);
    void Poll();
    // Blocks until a transfer has news or `milliseconds` pass; for runs that simulate time.
    void Wait(int milliseconds);
    std::size_t InFlight() const;

    struct Core;

private:
    std::shared_ptr<Core> mCore;
};

class HttpTransfer {
public:
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    bool Done() const { return mDone; }
    // Valid once Done.
    const HttpResponse& Response() const { return mResponse; }

private:
    friend class HttpClient;
    friend struct HttpClient::Core;
    HttpTransfer() = default;
    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* self);
    void Finish(int curlCode);

    std::shared_ptr<HttpClient::Core> mCore;
    void* mEasy = nullptr;
    void* mHeaders = nullptr;
    std::string mPostBody;
    std::size_t mMaxBody = 0;
    bool mTooLarge = false;
    bool mDone = false;
    HttpResponse mResponse;
    char mError[256] = {};
};

} // namespace parkfuse::net
