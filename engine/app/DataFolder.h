#pragma once

#include <filesystem>
#include <string>

namespace engine {

// $XDG_DATA_HOME/parkfuse, or ~/.local/share/parkfuse.
std::filesystem::path DefaultDataFolder();
// Creates the folder (and its parents) when missing; false and one clear sentence in `error` otherwise.
bool EnsureFolder(const std::filesystem::path& dir, std::string& error);

} // namespace engine
