#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Assets by path below one or more asset roots (searched in order):
//   "Data/LevelData"              -> Data/LevelData.json
//   "Prefabs/Dialogs/ShopDialog"  -> Prefabs/Dialogs/ShopDialog.json (a view template)
//   "Scenes/Main"                 -> Scenes/Main.json
//   "Audio/001"                   -> Audio/001 with a sound extension (.ogg .wav .mp3 .flac)
//   sprite "car_01" or "Sprites/car_01" -> Sprites/car_01.svg or .png
// A path must stay inside the roots: absolute paths and ".." are refused. A missing or malformed
// asset gives none and one log line naming the path (once; the outcome is cached).
class ResourceStore {
public:
    explicit ResourceStore(std::vector<std::filesystem::path> roots);

    const std::vector<std::filesystem::path>& Roots() const { return mRoots; }
    // The roots that `setting` (colon separated) names, else DefaultRoots(the program's folder).
    static std::vector<std::filesystem::path> RootsFrom(std::string_view setting);
    // The build tree's folders (PARKFUSE_ASSET_DIRS) for a program in the build's bin/; for any
    // other (installed) program share/parkfuse beside its folder (PARKFUSE_INSTALLED_ASSETS).
    static std::vector<std::filesystem::path> DefaultRoots(const std::filesystem::path& programFolder);

    // Parsed JSON of "PATH.json", cached; null when missing or malformed.
    std::shared_ptr<const nlohmann::json> Json(std::string_view path);
    // The first existing file "PATH<ext>" for the extensions in order ("" tries the path as is).
    std::optional<std::filesystem::path> FindFile(std::string_view path, const std::vector<std::string>& extensions,
                                                  bool logMissing = true);
    std::optional<std::filesystem::path> SoundFile(std::string_view path);
    std::optional<std::filesystem::path> SpriteFile(std::string_view key);
    // Every asset path (without extension) below a folder ("Prefabs"), for the given extension.
    std::vector<std::string> List(std::string_view folder, std::string_view extension) const;

    void ClearCache();

    // Pictures made at run time (downloads): encoded PNG or JPEG bytes that a sprite key names
    // ahead of the files. A key added again replaces the bytes.
    void AddSpriteBytes(std::string key, std::shared_ptr<const std::string> bytes);
    std::shared_ptr<const std::string> SpriteBytes(std::string_view key) const;

    static bool IsSafePath(std::string_view path);

private:
    std::vector<std::filesystem::path> mRoots;
    std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> mJson;
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> mSpriteBytes;
};

} // namespace engine
