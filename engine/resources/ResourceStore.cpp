/*
 * Finds asset files by relative path in an ordered list of root folders, and keeps parsed JSON and
 * pictures supplied as bytes in memory. The JSON, sound and sprite lookups all go through
 * FindFile, which checks the path and tries the roots in order, while List walks the same roots to
 * name what they hold. Parsed JSON stays until ClearCache; the supplied bytes are held apart from
 * it and are not searched by the file lookups.
 */
#include "engine/resources/ResourceStore.h"

#include "engine/scene/ChangeMark.h"
#include "engine/util/ProgramFolder.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

std::string JoinRoots(const std::vector<std::filesystem::path>& roots)
{
    std::string text;
    for (const auto& r : roots) {
        if (!text.empty())
            text.push_back(':');
        text.append(r.native());
    }
    return text;
}

std::vector<std::filesystem::path> SplitRoots(std::string_view text)
{
    std::vector<std::filesystem::path> roots;
    std::size_t start = 0;
    // Empty pieces are dropped: "a::b" gives "a" and "b". A missing colon makes find return npos,
    // which min turns into the text's length, so the last piece is taken and the next start lies
    // past the end.
    while (start <= text.size()) {
        const std::size_t colon = std::min(text.find(':', start), text.size());
        if (colon > start)
            roots.emplace_back(std::string(text.substr(start, colon - start)));
        start = colon + 1;
    }
    return roots;
}

} // namespace

ResourceStore::ResourceStore(std::vector<std::filesystem::path> roots) : mRoots(std::move(roots)) {}

std::vector<std::filesystem::path> ResourceStore::RootsFrom(std::string_view setting)
{
    // A setting replaces the default folders rather than adding to them.
    auto roots = setting.empty() ? DefaultRoots(ProgramFolder()) : SplitRoots(setting);
    spdlog::debug("Asset folders: {}", JoinRoots(roots));
    std::error_code ec;
    // One existing folder is enough to avoid the error. The list is returned whole either way,
    // missing folders included.
    if (std::none_of(roots.begin(), roots.end(), [&](const auto& r) { return std::filesystem::is_directory(r, ec); }))
        spdlog::error("No asset folder found at {}; name one with --assets DIR or the setting \"assets\"",
                      JoinRoots(roots));
    return roots;
}

std::vector<std::filesystem::path> ResourceStore::DefaultRoots(const std::filesystem::path& programFolder)
{
    std::error_code ec;
    // Compares the folders themselves, not their spelling, so a symbolic link to the build folder
    // matches too. If the build folder does not exist, the call reports an error through ec and
    // returns false, which selects the installed layout.
    if (std::filesystem::equivalent(programFolder, PARKFUSE_BUILD_BIN_DIR, ec))
        return SplitRoots(PARKFUSE_ASSET_DIRS);
    return {(programFolder / PARKFUSE_INSTALLED_ASSETS).lexically_normal()};
}

bool ResourceStore::IsSafePath(std::string_view path)
{
    // A leading slash must be refused because joining an absolute path to a root discards the
    // root.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    const std::filesystem::path p{std::string(path)};
    // Compared part by part, so "a..b/c" passes, while "a/../b" is refused even though it would
    // end up inside the root.
    return std::none_of(p.begin(), p.end(), [](const auto& part) { return part == ".."; });
}

std::optional<std::filesystem::path> ResourceStore::FindFile(std::string_view path,
                                                             const std::vector<std::string>& extensions,
                                                             bool logMissing)
{
    if (!IsSafePath(path)) {
        spdlog::error("Asset path refused (it must stay inside the asset folders): \"{}\"", path);
        return std::nullopt;
    }
    // The root order outranks the extension order: with x.png in the first root and x.svg in the
    // second, SpriteFile returns the first root's PNG.
    for (const auto& root : mRoots) {
        for (const auto& ext : extensions) {
            std::error_code ec;
            // The extension is appended, not substituted, so a dot in the name survives: "level.1"
            // becomes "level.1.json".
            const auto file = root / (std::string(path) + ext);
            if (std::filesystem::is_regular_file(file, ec))
                return file;
        }
    }
    if (logMissing)
        spdlog::error("Missing asset \"{}\" (looked in {})", path, JoinRoots(mRoots));
    return std::nullopt;
}

std::shared_ptr<const nlohmann::json> ResourceStore::Json(std::string_view path)
{
    // A null entry is a hit as well: a missing or malformed asset is looked up and logged once,
    // and a file added later is noticed only after ClearCache.
    if (const auto it = mJson.find(path); it != mJson.end())
        return it->second;
    std::shared_ptr<const nlohmann::json> parsed;
    if (const auto file = FindFile(path, {".json"})) {
        std::ifstream in(*file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // The false argument turns parse exceptions off; bad text yields a discarded value
        // instead.
        auto value = nlohmann::json::parse(text.str(), nullptr, false);
        if (!in || value.is_discarded())
            spdlog::error("Malformed asset \"{}\": {} is not valid JSON", path, file->string());
        else
            parsed = std::make_shared<const nlohmann::json>(std::move(value));
    }
    mJson.emplace(std::string(path), parsed);
    return parsed;
}

std::optional<std::filesystem::path> ResourceStore::SoundFile(std::string_view path)
{
    return FindFile(path, {".ogg", ".wav", ".mp3", ".flac"});
}

std::optional<std::filesystem::path> ResourceStore::SpriteFile(std::string_view key)
{
    // Keys with and without the folder prefix name the same sprite: "car_01" and "Sprites/car_01"
    // both look for Sprites/car_01.
    const std::string path = key.starts_with("Sprites/") ? std::string(key) : "Sprites/" + std::string(key);
    return FindFile(path, {".svg", ".png"});
}

std::vector<std::string> ResourceStore::List(std::string_view folder, std::string_view extension) const
{
    std::vector<std::string> found;
    // IsSafePath refuses an empty path, so an empty folder name lists nothing rather than whole
    // roots.
    if (!IsSafePath(folder))
        return found;
    for (const auto& root : mRoots) {
        const auto base = root / std::string(folder);
        std::error_code ec;
        if (!std::filesystem::is_directory(base, ec))
            continue;
        for (auto it = std::filesystem::recursive_directory_iterator(base, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file() || it->path().extension() != extension)
                continue;
            // Taken relative to the root, not to the listed folder, and without its extension, so
            // the name can be passed back to a lookup: Sprites/ui/a.svg is listed as
            // "Sprites/ui/a".
            auto relative = std::filesystem::relative(it->path(), root, ec);
            relative.replace_extension();
            found.push_back(relative.generic_string());
        }
    }
    std::sort(found.begin(), found.end());
    // unique only removes equal neighbours, hence the sort before it. A name present in several
    // roots is listed once.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

void ResourceStore::ClearCache()
{
    // Documents already handed out live on through their shared pointers. Bytes added with
    // AddSpriteBytes are kept.
    mJson.clear();
}

} // namespace engine

namespace engine {

void ResourceStore::AddSpriteBytes(std::string key, std::shared_ptr<const std::string> bytes)
{
    // A second picture under the same key replaces the first, while holders of the old bytes keep
    // them alive.
    mSpriteBytes.insert_or_assign(std::move(key), std::move(bytes));
    ChangeMark::TouchAll(); // a picture on screen may be the one replaced
}

std::shared_ptr<const std::string> ResourceStore::SpriteBytes(std::string_view key) const
{
    const auto found = mSpriteBytes.find(key);
    return found != mSpriteBytes.end() ? found->second : nullptr;
}

} // namespace engine
