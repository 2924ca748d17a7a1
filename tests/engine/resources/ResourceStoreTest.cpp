/*
 * Checks how resources are found, parsed and cached across several root folders, and how those
 * roots are chosen. The store tests write small files into two temporary folders, then look them
 * up by a path without extension. The root tests need no store, as they compare the folder lists
 * derived from a setting or from the program's own location.
 */
#include "engine/resources/ResourceStore.h"

#include "support/AssetFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

class ResourceStoreTest : public ::testing::Test {
protected:
    // Both folders must be declared before the store, whose initialiser reads their roots. Their
    // order in that list is the search order.
    testing_support::AssetFolder source;
    testing_support::AssetFolder generated;
    ResourceStore store{{source.Root(), generated.Root()}};
};

TEST_F(ResourceStoreTest, JsonByPathIsParsedOnceAndCached)
{
    source.Write("Data/LevelData.json", R"({"levels": [1, 2, 3]})");
    const auto first = store.Json("Data/LevelData");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->at("levels").size(), 3u);
    // The file changes on disk, yet the next lookup still gives the first result; the empty list
    // shows up only after the cache is cleared.
    source.Write("Data/LevelData.json", R"({"levels": []})");
    EXPECT_EQ(store.Json("Data/LevelData"), first);
    store.ClearCache();
    EXPECT_EQ(store.Json("Data/LevelData")->at("levels").size(), 0u);
}

TEST_F(ResourceStoreTest, MissingMalformedAndEscapingPathsGiveNone)
{
    source.Write("Data/Broken.json", R"({"levels": [1, 2)");
    source.Write("Data/Empty.json", "");
    // Covers a missing file, cut-off JSON, an empty file, paths that climb out with "..", an
    // absolute path and an empty one.
    for (const char* path : {"Data/Nothing", "Data/Broken", "Data/Empty", "../outside", "/etc/passwd", "Data/../../x", ""})
        EXPECT_FALSE(store.Json(path)) << path;
    // Refused although it would resolve to b inside the root: a ".." part is enough.
    EXPECT_FALSE(ResourceStore::IsSafePath("a/../b"));
    EXPECT_TRUE(ResourceStore::IsSafePath("Prefabs/Dialogs/ShopDialog"));
}

TEST_F(ResourceStoreTest, EarlierRootsWinAndGeneratedAssetsAreFound)
{
    source.Write("Data/Config.json", R"({"from": "source"})");
    generated.Write("Data/Config.json", R"({"from": "generated"})");
    generated.Write("Audio/001.wav", "RIFF");
    source.Write("Sprites/car_01.png", "png");
    source.Write("Sprites/car_01.svg", "<svg/>");
    EXPECT_EQ(store.Json("Data/Config")->at("from"), "source");
    EXPECT_EQ(store.SoundFile("Audio/001"), generated.Root() / "Audio/001.wav");
    EXPECT_FALSE(store.SoundFile("Audio/002"));
    // The SVG is chosen over a PNG of the same name in the same root. A bare name is looked up
    // under Sprites, so both spellings give one file.
    EXPECT_EQ(store.SpriteFile("car_01"), source.Root() / "Sprites/car_01.svg");
    EXPECT_EQ(store.SpriteFile("Sprites/car_01"), source.Root() / "Sprites/car_01.svg");
}

TEST_F(ResourceStoreTest, ListsAssetsBelowAFolderAcrossRoots)
{
    source.Write("Prefabs/Dialogs/ShopDialog.json", "{}");
    source.Write("Prefabs/Toast.json", "{}");
    source.Write("Prefabs/readme.txt", "");
    generated.Write("Prefabs/Toast.json", "{}");
    // Names come back relative to the root and without extension. Toast exists in both roots but
    // is listed once, and the .txt file is filtered out.
    EXPECT_EQ(store.List("Prefabs", ".json"), (std::vector<std::string>{"Prefabs/Dialogs/ShopDialog", "Prefabs/Toast"}));
    EXPECT_TRUE(store.List("Scenes", ".json").empty());
}

TEST(ResourceRootsTest, SettingNamesRootsElseTheBuildsOnes)
{
    // The empty piece between the two colons is dropped.
    EXPECT_EQ(ResourceStore::RootsFrom("/a:/b::/c"),
              (std::vector<std::filesystem::path>{"/a", "/b", "/c"}));
    // This test program runs from the build tree, so it gets the build's folders.
    EXPECT_EQ(ResourceStore::RootsFrom(""), ResourceStore::DefaultRoots(PARKFUSE_BUILD_BIN_DIR));
}

TEST(ResourceRootsTest, AnInstalledProgramReadsShareBesideItsBinAndNeverTheBuildTree)
{
    const std::vector<std::filesystem::path> build = ResourceStore::DefaultRoots(PARKFUSE_BUILD_BIN_DIR);
    // The source tree's assets come first, followed by the assets folder next to the build's bin.
    EXPECT_EQ(build, (std::vector<std::filesystem::path>{PARKFUSE_SOURCE_DIR "/assets",
                                                         std::filesystem::path(PARKFUSE_BUILD_BIN_DIR).parent_path() / "assets"}));
    // Through a symlink the build's bin/ is still the build's.
    testing_support::TempFolder links;
    std::filesystem::create_directory_symlink(PARKFUSE_BUILD_BIN_DIR, links / "bin");
    EXPECT_EQ(ResourceStore::DefaultRoots(links / "bin"), build);

    EXPECT_EQ(ResourceStore::DefaultRoots("/usr/bin"), (std::vector<std::filesystem::path>{"/usr/share/parkfuse"}));
    // The trailing slash must not count as a folder level, or the result would be
    // /opt/pf/bin/share/parkfuse.
    EXPECT_EQ(ResourceStore::DefaultRoots("/opt/pf/bin/"), (std::vector<std::filesystem::path>{"/opt/pf/share/parkfuse"}));
    // This folder merely contains a link to the build's bin, so it follows the installed rule.
    EXPECT_EQ(ResourceStore::DefaultRoots(links.Path()), (std::vector<std::filesystem::path>{links.Path().parent_path() / "share/parkfuse"}));
}

} // namespace
} // namespace engine
