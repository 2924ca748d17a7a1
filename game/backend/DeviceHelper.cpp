/*
 * Answers a phone's device calls on a desktop: some only log, while the clipboard, web links and
 * local files go through the engine and SDL. Both opening calls check their target first and the
 * display second, so a headless run logs and launches nothing.
 */
#include "game/backend/DeviceHelper.h"

#include "engine/app/Application.h"
#include "engine/app/Clipboard.h"
#include "game/foundation/GameRandom.h"
#include "game/foundation/SingletonHost.h"
#include "game/foundation/TimeHelper.h"

#include <SDL.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <cctype>

namespace Vornhal {

void DeviceHelper::init()
{
    SDL_DisableScreenSaver();
    versionResult = 0;
}

std::string DeviceHelper::GetDeviceId()
{
    // The two numbers are joined as text, not added: 42 and 137 give "42137".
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

bool DeviceHelper::OpenLocalFile(const std::filesystem::path& file)
{
    std::error_code error;
    // The overload with an error code makes a missing or unreadable path come back as false
    // instead of throwing.
    if (!std::filesystem::is_regular_file(file, error)) {
        spdlog::warn("Not opened: {} is not a file", file.string());
        return false;
    }
    if (!engine::Clipboard::HasDisplay()) {
        spdlog::info("File not opened without a display: {}", file.string());
        return false;
    }
    // A file URL: every byte outside the unreserved set is escaped, so no path reads as anything else.
    std::string url = "file://";
    for (const unsigned char c : std::filesystem::absolute(file, error).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            url += static_cast<char>(c);
        else
            url += fmt::format("%{:02X}", c);
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        spdlog::warn("File not opened: {}", SDL_GetError());
        return false;
    }
    return true;
}

void DeviceHelper::onVersionResult(int code, const std::string& version)
{
    spdlog::info("Version check done: {}, {}", code, version);
    versionResult = code;
    latestVersion = version;
}

} // namespace Vornhal
