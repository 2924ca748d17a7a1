#pragma once

namespace engine {

// How the desktop knows the program: the window's title, the id that ties its windows to the
// desktop entry (org.parkfuse.Parkfuse.desktop) and the sprite drawn as its window icon.
inline constexpr const char* kAppTitle = "Parkfuse";
inline constexpr const char* kAppId = "org.parkfuse.Parkfuse";
inline constexpr const char* kAppIconSprite = "AppIcon";

} // namespace engine
