#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Vornhal {

// The device bridge. A desktop is never the phone the bridge's plugin runs on, so every call
// takes its non-device path: the engine's clipboard, no store page, a made-up device id.
class DeviceHelper {
public:
    DeviceHelper() = delete;

    // Result of the plugin's version check: 0 off a device. Stored and logged, read by nothing.
    static inline std::int32_t versionResult = -1;
    static inline std::string latestVersion;

    // Once when the app has loaded.
    static void init();
    // The random id's digits followed by three digits from 100 to 998.
    static std::string GetDeviceId();
    static void Vibrate(int milliseconds);
    static void CopyToClipboard(const std::string& content);
    // Opens the app's store page; a desktop has none, so nothing happens.
    static void JumpToGooglePlay();
    // Opens a web link (http or https only) in the system's browser; headless runs only log it.
    static void OpenUrl(const std::string& url);
    // Opens one of the game's own files (a shipped document) in the system's viewer; false when
    // it is not a regular file or nothing can open it (headless runs only log it).
    static bool OpenLocalFile(const std::filesystem::path& file);

    // The plugin's listener callback.
    static void onVersionResult(int code, const std::string& version);
};

} // namespace Vornhal
