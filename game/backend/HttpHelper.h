#pragma once

#include "engine/net/HttpClient.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "game/backend/ResponseError.h"

#include <functional>
#include <string>

namespace Vornhal {

// The game's HTTP requests as step routines: start one on a host of your own; it sends the
// request, waits across frames (the transport moves on once a frame, never blocking one), makes
// its one callback in the frame the reply is complete, and ends. A routine whose host is gone
// makes no callback, and dropping it cancels the request. Every request ends after the setting
// `request_timeout` (seconds, 15 by default); a time-out is a NetworkError.
class HttpHelper {
public:
    HttpHelper() = delete;

    using Action = std::function<void(const std::string& body)>;
    using OnError = std::function<void(const ResponseError& error)>;
    using OnSprite = std::function<void(const engine::Sprite& sprite)>;

    // Logs the failures of RequestGet and RequestPost (setting `backend_debug`).
    static inline bool IsDebug = false;

    static constexpr const char* TIMEOUT_SETTING = "request_timeout";
    static constexpr double DEFAULT_TIMEOUT = 15; // seconds

    // `action(body)` on status 200, else `onerror`: ResponseError(NetworkError, description)
    // for a failed request, ResponseError(status, none) for another status. Either may be empty.
    static engine::Routine RequestGet(std::string url, Action action, OnError onerror);
    // The same for a POST of `postData` as "application/json"; an error status reaches
    // `onerror` with its number (and, when IsDebug, the log with the body).
    static engine::Routine RequestPost(std::string url, std::string postData, Action action, OnError onerror);
    // The same POST for the quit sequence, when no frame follows: waits (polling the transport)
    // at most `seconds`, or the request's own time-out if shorter, for the reply.
    static parkfuse::net::HttpResponse PostAndWait(std::string url, std::string postData, double seconds);
    // `action(sprite)` with a PNG or JPEG picture over its whole size, pivot at the centre; on
    // any failure one log line and no callback.
    static engine::Routine DownloadWebTexture(std::string url, OnSprite action);

    // The sprite key a downloaded picture of `url` is kept under.
    static std::string SpriteKey(const std::string& url);
};

} // namespace Vornhal
