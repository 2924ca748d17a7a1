/*
 * Carries the phone's features over to a desktop: screen saver, clipboard and web links go through
 * SDL or the engine, while vibration and the store page only write a log line. The only state is
 * the static version result and text.
 */
#include "game/backend/DeviceHelper.h"

#include "engine/app/Application.h"
#include "engine/app/Clipboard.h"
#include "game/foundation/GameRandom.h"
#include "game/foundation/SingletonHost.h"
#include "game/foundation/TimeHelper.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

namespace Vornhal {

void DeviceHelper::init()
{
    SDL_DisableScreenSaver();
    versionResult = 0;
}

std::string DeviceHelper::GetDeviceId()
{
    // An id of 12345 and a draw of 678 give "12345678". Nothing is stored here, so a caller that
    // needs a lasting id must keep it.
    return std::to_string(TimeHelper::GetRandomId(-1)) + std::to_string(GameRandom::RangeInt(100, 999));
}

void DeviceHelper::Vibrate(int milliseconds)
{
    spdlog::debug("No vibration on this platform ({} ms)", milliseconds);
}

void DeviceHelper::CopyToClipboard(const std::string& content)
{
    if (engine::Application* app = SingletonHost::App())
        engine::Clipboard::Of(*app).SetText(content);
}

void DeviceHelper::JumpToGooglePlay()
{
    spdlog::info("No store page on this platform");
}

void DeviceHelper::OpenUrl(const std::string& url)
{
    // Links come from the backend: only web pages are opened, never a file or a program.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        spdlog::warn("Link not opened: not a web address");
        return;
    }
    if (!engine::Clipboard::HasDisplay()) {
        spdlog::info("Link not opened without a display: {}", url);
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0)
        spdlog::warn("Link not opened: {}", SDL_GetError());
}

void DeviceHelper::onVersionResult(int code, const std::string& version)
{
    spdlog::info("检查版本完成：{}, {}", code, version);
    versionResult = code;
    latestVersion = version;
}

} // namespace Vornhal
