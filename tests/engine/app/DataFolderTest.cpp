/*
 * Checks where the data folder lies by default and how a folder is created. The first test changes
 * the process environment and puts XDG_DATA_HOME back at its end; the second works in a temporary
 * folder.
 */
#include "engine/app/DataFolder.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

using testing_support::TempFolder;
using testing_support::WriteFile;

TEST(DataFolderTest, FollowsXdgDataHomeWhenAbsolute)
{
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied into a string, because the pointer from getenv may become invalid once setenv changes
    // the variable.
    const std::optional<std::string> saved = oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);

    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(DefaultDataFolder(), "/data/xdg/parkfuse");
    // A relative value is ignored as if the variable were unset.
    setenv("XDG_DATA_HOME", "relative/path", 1);
    EXPECT_EQ(DefaultDataFolder(), std::filesystem::path(home) / ".local/share/parkfuse");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DefaultDataFolder(), std::filesystem::path(home) / ".local/share/parkfuse");

    // If it was not set before, the unsetenv above has already restored that state.
    if (saved)
        setenv("XDG_DATA_HOME", saved->c_str(), 1);
}

TEST(DataFolderTest, EnsureFolderMakesParentsAndReportsWhatIsInTheWay)
{
    TempFolder dir;
    std::string error;
    EXPECT_TRUE(EnsureFolder(dir / "a" / "b", error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b"));
    EXPECT_TRUE(EnsureFolder(dir / "a" / "b", error)) << error;   // already there

    WriteFile(dir / "file", "x");
    // A plain file in the way is an error, both as the folder itself and as a parent.
    EXPECT_FALSE(EnsureFolder(dir / "file", error));
    EXPECT_NE(error.find((dir / "file").string()), std::string::npos) << error;
    EXPECT_FALSE(EnsureFolder(dir / "file" / "sub", error));
}

} // namespace
} // namespace engine
