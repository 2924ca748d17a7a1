/*
 * Checks file storage that scrambles content by file extension: .bin files and files without an
 * extension are XORed with a repeating key, while .txt stays plain. Each test works in its own
 * temporary folder and compares what the helper returns with the bytes on disk. Failure is told by
 * the result, false for a write and no value for a read.
 */
#include "game/persistence/EncryptExt.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using Vornhal::EncryptExt;

namespace {

class EncryptExtTest : public ::testing::Test {
protected:
    testing_support::TempFolder mTemp;
    // Refers into mTemp, so it has to be declared after it.
    const std::filesystem::path& mDir = mTemp.Path();
};

TEST_F(EncryptExtTest, ScramblesListedAndMissingExtensions)
{
    const std::string text = "hello, scrambled world";
    for (const char* name : {"save.bin", "save"}) {
        const auto path = mDir / name;
        ASSERT_TRUE(EncryptExt::WriteToFile(text, path));
        const std::string raw = testing_support::ReadFile(path);
        ASSERT_EQ(raw.size(), text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            // XOR keeps the length, and the key starts over after ten bytes: byte 12 is mixed with
            // key byte 2. Applying it again gives the text back.
            EXPECT_EQ(raw[i], static_cast<char>(text[i] ^ EncryptExt::DEFAULT_ENCODE_KEY[i % 10])) << name << i;
        }
        EXPECT_EQ(EncryptExt::ReadFromFile(path), text);
    }
}

TEST_F(EncryptExtTest, OtherExtensionsStayPlain)
{
    const auto path = mDir / "notes.txt";
    ASSERT_TRUE(EncryptExt::WriteToFile("plain text", path));
    EXPECT_EQ(testing_support::ReadFile(path), "plain text");
    EXPECT_EQ(EncryptExt::ReadFromFile(path), "plain text");
}

TEST_F(EncryptExtTest, WriteReplacesTheWholeContent)
{
    const auto path = mDir / "save.bin";
    // The longer text comes first, so a write that does not cut the old content would leave its
    // tail behind.
    ASSERT_TRUE(EncryptExt::WriteToFile("a much longer first content", path));
    ASSERT_TRUE(EncryptExt::WriteToFile("short", path));
    EXPECT_EQ(EncryptExt::ReadFromFile(path), "short");
    EXPECT_FALSE(std::filesystem::exists(mDir / "save.bin.tmp"));
}

TEST_F(EncryptExtTest, MissingFileIsCreatedEmpty)
{
    const auto path = mDir / "fresh.bin";
    // Reading is not free of side effects: a missing file is created, and the result is empty text
    // rather than no value.
    EXPECT_EQ(EncryptExt::ReadFromFile(path), "");
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(EncryptExtTest, UnwritablePlacesFailWithoutThrowing)
{
    // Missing folders are not created, unlike a missing file in an existing folder.
    EXPECT_FALSE(EncryptExt::WriteToFile("x", mDir / "no" / "such" / "dir.bin"));
    EXPECT_EQ(EncryptExt::ReadFromFile(mDir / "no" / "such" / "dir.bin"), std::nullopt);
    EXPECT_EQ(EncryptExt::ReadFromFile(mDir), std::nullopt);
}

} // namespace
