#include "game/persistence/EncryptExt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

using Vornhal::EncryptExt;

namespace {

class EncryptExtTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mDir = std::filesystem::temp_directory_path() / ("encrypt_ext_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(mDir);
    }
    void TearDown() override { std::filesystem::remove_all(mDir); }

    std::string RawBytes(const std::filesystem::path& path) const
    {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path mDir;
};

TEST_F(EncryptExtTest, ScramblesListedAndMissingExtensions)
{
    const std::string text = "hello, scrambled world";
    for (const char* name : {"save.bin", "save"}) {
        const auto path = mDir / name;
        ASSERT_TRUE(EncryptExt::WriteToFile(text, path));
        const std::string raw = RawBytes(path);
        ASSERT_EQ(raw.size(), text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            EXPECT_EQ(raw[i], static_cast<char>(text[i] ^ EncryptExt::DEFAULT_ENCODE_KEY[i % 10])) << name << i;
        }
        EXPECT_EQ(EncryptExt::ReadFromFile(path), text);
    }
}

TEST_F(EncryptExtTest, OtherExtensionsStayPlain)
{
    const auto path = mDir / "notes.txt";
    ASSERT_TRUE(EncryptExt::WriteToFile("plain text", path));
    EXPECT_EQ(RawBytes(path), "plain text");
    EXPECT_EQ(EncryptExt::ReadFromFile(path), "plain text");
}

TEST_F(EncryptExtTest, WriteReplacesTheWholeContent)
{
    const auto path = mDir / "save.bin";
    ASSERT_TRUE(EncryptExt::WriteToFile("a much longer first content", path));
    ASSERT_TRUE(EncryptExt::WriteToFile("short", path));
    EXPECT_EQ(EncryptExt::ReadFromFile(path), "short");
    EXPECT_FALSE(std::filesystem::exists(mDir / "save.bin.tmp"));
}

TEST_F(EncryptExtTest, MissingFileIsCreatedEmpty)
{
    const auto path = mDir / "fresh.bin";
    EXPECT_EQ(EncryptExt::ReadFromFile(path), "");
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(EncryptExtTest, UnwritablePlacesFailWithoutThrowing)
{
    EXPECT_FALSE(EncryptExt::WriteToFile("x", mDir / "no" / "such" / "dir.bin"));
    EXPECT_EQ(EncryptExt::ReadFromFile(mDir / "no" / "such" / "dir.bin"), std::nullopt);
    EXPECT_EQ(EncryptExt::ReadFromFile(mDir), std::nullopt);
}

} // namespace
