/*
 * Checks that one data folder has one lock holder at a time and that a refusal explains itself.
 * Acquire returns an empty result on failure and puts the reason in the error string; the returned
 * object holds the lock until it is destroyed.
 */
#include "engine/app/DataFolderLock.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace engine {
namespace {

using testing_support::TempFolder;

TEST(DataFolderLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo)
{
    TempFolder data;
    std::string error;
    auto first = DataFolderLock::Acquire(data.Path(), error);
    ASSERT_TRUE(first) << error;
    // The holder writes its process id to the file, which is where a refused start can learn whom
    // to name.
    EXPECT_EQ(testing_support::ReadFile(data / DataFolderLock::kFileName), std::to_string(getpid()) + "\n");

    // flock belongs to the open file, so even this same process is refused a second time.
    EXPECT_FALSE(DataFolderLock::Acquire(data.Path(), error));
    EXPECT_NE(error.find("already running on the data folder " + data.Path().string()), std::string::npos) << error;
    EXPECT_NE(error.find("(process " + std::to_string(getpid()) + ")"), std::string::npos) << error;
    EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;

    TempFolder other;
    EXPECT_TRUE(DataFolderLock::Acquire(other.Path(), error)) << "another folder is free: " << error;

    // Destroying the holder frees the folder, so the same path can be locked again.
    first.reset();
    error.clear();
    EXPECT_TRUE(DataFolderLock::Acquire(data.Path(), error)) << error;
}

TEST(DataFolderLockTest, ALockFileThatCannotBeMadeIsReported)
{
    TempFolder data;
    // A dangling link takes the lock file's name, so the folder is fine and only the file fails.
    std::filesystem::create_directory_symlink("/nonexistent", data / DataFolderLock::kFileName);
    std::string error;
    EXPECT_FALSE(DataFolderLock::Acquire(data.Path(), error));
    EXPECT_NE(error.find("Cannot open the lock file"), std::string::npos) << error;
    EXPECT_FALSE(DataFolderLock::Acquire(data / "missing", error));
}

} // namespace
} // namespace engine
