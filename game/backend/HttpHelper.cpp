/*
 * Sends HTTP requests through the engine's network client and passes on what comes back. GET and
 * POST share one routine, which starts the transfer, yields until it is done and then calls either
 * the success or the error callback. A picture download starts and waits in the same way but turns
 * the body into a sprite. PostAndWait instead blocks its caller and drives the client itself until
 * the reply or the deadline.
 */
#include "game/backend/HttpHelper.h"

#include "engine/app/Application.h"
#include "engine/app/NetSystem.h"
#include "engine/render/ImageDecoder.h"
#include "engine/resources/ResourceStore.h"
#include "engine/routine/Waits.h"
#include "engine/net/Sha1.h"
#include "game/backend/RequestEnvelope.h"
#include "game/data/Types.h"
#include "game/foundation/SingletonHost.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <memory>

namespace Vornhal {

namespace {

// 8 times 2 to the power of 20, which is 8,388,608 bytes or 8 MiB.
constexpr std::size_t kMaxPictureBytes = 8u << 20;

// Null means there is no application to send from, and callers have to check for it. The timeout
// is read from the settings for each request and replaces one set by the caller.
std::shared_ptr<parkfuse::net::HttpTransfer> Send(parkfuse::net::HttpRequest request)
{
    engine::Application* app = SingletonHost::App();
    if (app == nullptr)
        return nullptr;
    request.timeoutSeconds = app->Config().GetDouble(HttpHelper::TIMEOUT_SETTING, HttpHelper::DEFAULT_TIMEOUT);
    return engine::NetSystem::Of(*app).Client().Start(request);
}

// The condition holds a raw pointer, so the caller must keep its shared pointer until the wait
// ends; the routines here do so in a local variable.
engine::WaitUntil Completion(const std::shared_ptr<parkfuse::net::HttpTransfer>& transfer)
{
    return engine::WaitUntil([t = transfer.get()] { return t->Done(); });
}

constexpr auto kNetworkError = static_cast<std::int64_t>(NetErrorCode::NetworkError);

} // namespace

std::string HttpHelper::SpriteKey(const std::string& url)
{
    // The same address gives the same key, "web/" and 40 hex digits, however long the address is.
    return "web/" + parkfuse::net::Sha1::Hex(url);
}

namespace {

// The one callback of a finished GET or POST. A POST's log of an error status adds the body.
void Deliver(bool post, const std::string& url, const parkfuse::net::HttpResponse& response,
             const HttpHelper::Action& action, const HttpHelper::OnError& onerror)
{
    if (!response.failure.empty()) {
        if (HttpHelper::IsDebug)
            spdlog::warn("{} network error: {}, {}", post ? "POST" : "GET", RequestEnvelope::Redacted(url), response.failure);
        if (onerror)
            onerror(ResponseError(kNetworkError, response.failure));
    } else if (response.status == 200) {
        if (action)
            action(response.body);
    } else {
        // Only 200 counts as success: a 204 also ends here, and its error carries the status
        // without a message.
        if (HttpHelper::IsDebug && post)
            spdlog::warn("POST refused: {}, {}, {}", RequestEnvelope::Redacted(url), response.status, response.body);
        else if (HttpHelper::IsDebug)
            spdlog::warn("GET refused: {}, {}", RequestEnvelope::Redacted(url), response.status);
        if (onerror)
            onerror(ResponseError(response.status, std::nullopt));
    }
}

// The parameters are taken by value because the coroutine outlives the call; references could
// dangle after the first suspension.
engine::Routine Request(parkfuse::net::HttpRequest request, HttpHelper::Action action, HttpHelper::OnError onerror)
{
    // Passed as a copy, since Deliver still needs the method and the address afterwards.
    const auto transfer = Send(request);
    if (!transfer) {
        if (onerror)
            onerror(ResponseError(kNetworkError, "no application to send from"));
        co_return;
    }
    co_await Completion(transfer);
    Deliver(request.method == "POST", request.url, transfer->Response(), action, onerror);
}

} // namespace

engine::Routine HttpHelper::RequestGet(std::string url, Action action, OnError onerror)
{
    parkfuse::net::HttpRequest request;
    request.url = std::move(url);
    return Request(std::move(request), std::move(action), std::move(onerror));
}

namespace {

parkfuse::net::HttpRequest PostOf(std::string url, std::string postData)
{
    parkfuse::net::HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.body = std::move(postData);
    // No "Expect: 100-continue": the service answers the whole request, and the client would
    // wait for a go-ahead that never comes before it sends a larger body.
    request.headers = {"Content-Type: application/json", "Expect:"};
    return request;
}

} // namespace

engine::Routine HttpHelper::RequestPost(std::string url, std::string postData, Action action, OnError onerror)
{
    return Request(PostOf(std::move(url), std::move(postData)), std::move(action), std::move(onerror));
}

parkfuse::net::HttpResponse HttpHelper::PostAndWait(std::string url, std::string postData, double seconds)
{
    auto request = PostOf(std::move(url), std::move(postData));
    const auto transfer = Send(request);
    if (!transfer) {
        parkfuse::net::HttpResponse none;
        none.failure = "no application to send from";
        return none;
    }
    engine::Application* app = SingletonHost::App();
    auto& client = engine::NetSystem::Of(*app).Client();
    // A steady clock keeps the deadline unmoved when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!transfer->Done() && std::chrono::steady_clock::now() < deadline) {
        // This call holds its thread, so it polls the client itself instead of leaving that to the
        // frame loop. The deadline is tested between passes, so the call can overrun it by one
        // wait.
        client.Wait(20);
        client.Poll();
    }
    // Asked again because the last poll may have finished the transfer just as the deadline
    // passed; that reply still counts.
    if (!transfer->Done()) {
        parkfuse::net::HttpResponse late;
        late.failure = "no reply in time";
        late.timedOut = true;
        return late;
    }
    return transfer->Response();
}

engine::Routine HttpHelper::DownloadWebTexture(std::string url, OnSprite action)
{
    parkfuse::net::HttpRequest request;
    request.url = url;
    request.maxBodyBytes = kMaxPictureBytes;
    const auto transfer = Send(request);
    if (!transfer) {
        spdlog::warn("Picture {} not downloaded: no application", url);
        co_return;
    }
    co_await Completion(transfer);
    const auto& response = transfer->Response();
    // The action runs only for a picture that could be measured; the failure paths log a line and
    // return without calling it.
    if (!response.failure.empty() || response.status != 200) {
        spdlog::warn("Picture {} not downloaded: {}", url,
                     response.failure.empty() ? "HTTP status " + std::to_string(response.status) : response.failure);
        co_return;
    }
    const auto size = engine::ImageDecoder::Measure(response.body);
    if (!size) {
        spdlog::warn("Picture {} not downloaded: not a PNG or JPEG picture", url);
        co_return;
    }
    engine::Sprite sprite;
    sprite.key = SpriteKey(url);
    // The sprite covers the whole picture with its pivot in the centre: 64 by 32 pixels give the
    // rectangle 0, 0, 64, 32.
    sprite.rect = {0, 0, static_cast<float>(size->width), static_cast<float>(size->height)};
    sprite.pivot = {0.5f, 0.5f};
    // The application is looked up again because it may have gone during the wait. The bytes are
    // added under the key before the action receives the sprite that names it, and they are copied
    // because the transfer owns the response.
    if (engine::Application* app = SingletonHost::App())
        app->Resources().AddSpriteBytes(sprite.key, std::make_shared<const std::string>(response.body));
    action(sprite);
}

} // namespace Vornhal
