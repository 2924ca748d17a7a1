/*
 * Runs HTTP requests side by side on one libcurl multi handle, without a thread of its own: Start
 * queues a transfer, and it advances only while Poll is called, which also finishes those that are
 * done. The caller's shared pointer owns the transfer, and the client keeps only a raw pointer to
 * it, so dropping the last one cancels the request. Client and transfers share the Core, which
 * therefore outlives whichever goes first. Nothing here locks it, so all of them belong on one
 * thread.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <map>
#include <mutex>
#include <stdexcept>

namespace parkfuse::net {

struct HttpClient::Core {
    CURLM* multi = nullptr;
    std::map<CURL*, HttpTransfer*> running;

    Core()
    {
        static std::once_flag once;
        // libcurl's global set-up must be done before its other calls, and once serves all clients
        // in the process.
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi = curl_multi_init();
        if (multi == nullptr)
            throw std::runtime_error("libcurl could not make a multi handle");
    }
    ~Core() { curl_multi_cleanup(multi); }

    void Remove(HttpTransfer& transfer)
    {
        // Does nothing for a transfer that has finished or never started, so Poll and the
        // destructor can both call it.
        auto* easy = static_cast<CURL*>(transfer.mEasy);
        if (running.erase(easy) > 0)
            curl_multi_remove_handle(multi, easy);
    }
};

HttpClient::HttpClient() : mCore(std::make_shared<Core>()) {}

HttpClient::~HttpClient() = default;

std::shared_ptr<HttpTransfer> HttpClient::Start(const HttpRequest& request)
{
    std::shared_ptr<HttpTransfer> transfer(new HttpTransfer());
    transfer->mCore = mCore;
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        // A failed start still returns a transfer, already done and with its failure set, so
        // callers handle errors in one place.
        transfer->mResponse.failure = "libcurl could not make a request";
        transfer->mDone = true;
        return transfer;
    }
    transfer->mEasy = easy;
    transfer->mMaxBody = request.maxBodyBytes;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // Keeps libcurl from using signals for timeouts, which is unsafe in a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->mError);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfer::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    // Only the web's own schemes, also after a redirect.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // Zero or less sets no limit on the whole transfer; 2.5 seconds becomes 2500 ms.
    if (request.timeoutSeconds > 0)
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000.0));
    // Any other method text is sent as libcurl's default, GET, and its body is ignored.
    if (request.method == "POST") {
        // libcurl does not copy the data given to POSTFIELDS, so the transfer keeps its own copy
        // until the handle is gone. The explicit size lets the body contain zero bytes.
        transfer->mPostBody = request.body;
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->mPostBody.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->mPostBody.size()));
    }
    curl_slist* headers = nullptr;
    for (const auto& header : request.headers)
        headers = curl_slist_append(headers, header.c_str());
    // Stored before the request can fail to start, so the destructor frees the list either way.
    transfer->mHeaders = headers;
    if (headers != nullptr)
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    if (curl_multi_add_handle(mCore->multi, easy) != CURLM_OK) {
        transfer->mResponse.failure = "libcurl could not start the request";
        transfer->mDone = true;
        return transfer;
    }
    mCore->running.emplace(easy, transfer.get());
    return transfer;
}

void HttpClient::Poll()
{
    if (mCore->running.empty())
        return;
    int still = 0;
    curl_multi_perform(mCore->multi, &still);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(mCore->multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        const auto found = mCore->running.find(message->easy_handle);
        if (found == mCore->running.end())
            continue;
        HttpTransfer* transfer = found->second;
        // Copied out first, because removing the handle makes the message invalid.
        const CURLcode code = message->data.result;
        mCore->Remove(*transfer);
        transfer->Finish(code);
    }
}

void HttpClient::Wait(int milliseconds)
{
    // Returns early when a connection has something to do. It moves no data itself; Poll must
    // follow.
    if (!mCore->running.empty() && milliseconds > 0)
        curl_multi_poll(mCore->multi, nullptr, 0, milliseconds, nullptr);
}

std::size_t HttpClient::InFlight() const
{
    return mCore->running.size();
}

HttpTransfer::~HttpTransfer()
{
    // The order matters: the handle leaves the multi handle before it is cleaned up, and the
    // header list, which libcurl uses without copying, is freed last.
    if (mCore)
        mCore->Remove(*this);
    if (mEasy != nullptr)
        curl_easy_cleanup(static_cast<CURL*>(mEasy));
    curl_slist_free_all(static_cast<curl_slist*>(mHeaders));
}

std::size_t HttpTransfer::Write(char* data, std::size_t size, std::size_t count, void* self)
{
    auto* transfer = static_cast<HttpTransfer*>(self);
    const std::size_t bytes = size * count;
    // A body may fill the limit exactly. With a limit of 100 and 90 bytes stored, a block of 20 is
    // refused whole.
    if (transfer->mResponse.body.size() + bytes > transfer->mMaxBody) {
        transfer->mTooLarge = true;
        return 0; // makes libcurl stop with a write error
    }
    transfer->mResponse.body.append(data, bytes);
    return bytes;
}

void HttpTransfer::Finish(int curlCode)
{
    auto* easy = static_cast<CURL*>(mEasy);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    mResponse.status = status;
    const auto code = static_cast<CURLcode>(curlCode);
    // Judged by the result code alone: these come before any connection to the server, and all
    // others count as reached, a timeout included.
    mResponse.reachedServer = !(code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST
                                || code == CURLE_COULDNT_RESOLVE_PROXY || code == CURLE_UNSUPPORTED_PROTOCOL
                                || code == CURLE_URL_MALFORMAT);
    // An HTTP error such as 404 is still CURLE_OK here, so it keeps its status and body and sets
    // no failure.
    if (code != CURLE_OK) {
        mResponse.timedOut = code == CURLE_OPERATION_TIMEDOUT;
        // Checked first, as libcurl itself would report only a write error. Otherwise its detailed
        // message is preferred to the general text for the code.
        if (mTooLarge)
            mResponse.failure = "reply larger than " + std::to_string(mMaxBody) + " bytes";
        else
            mResponse.failure = mError[0] != '\0' ? std::string(mError) : std::string(curl_easy_strerror(code));
        // A partial body is dropped, so that it cannot be taken for a full reply.
        mResponse.body.clear();
    }
    mDone = true;
}

} // namespace parkfuse::net
