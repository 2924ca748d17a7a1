/*
 * Pins the cipher used for saved values: hashed key names, Base64 text of whole encrypted blocks,
 * and no value for text that cannot be read back. The literal results matter because values
 * already saved must stay readable. Configure changes settings shared by the whole process, so the
 * fixture restores the defaults after each test; the cipher contexts, in contrast, belong to a
 * thread.
 */
#include "game/persistence/EncryptHelper.h"

#include "game/persistence/EncryptExt.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using Vornhal::EncryptExt;
using Vornhal::EncryptHelper;

namespace {

class EncryptHelperTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The file key is restored along with the cipher, because Configure sets it in EncryptExt
        // too.
        ASSERT_TRUE(EncryptHelper::Configure(EncryptHelper::DEFAULT_KEY, EncryptHelper::DEFAULT_IV,
                                             EncryptExt::DEFAULT_ENCODE_KEY));
    }
};

TEST_F(EncryptHelperTest, KeyHashIsLowercaseHexMd5)
{
    // Saved values are looked up under these digests, so a different result would leave existing
    // saves unfound. An empty name is hashed like any other.
    EXPECT_EQ(EncryptHelper::GetHash("Level"), "a0db49ba470c1c9ae2128c3470339153");
    EXPECT_EQ(EncryptHelper::GetHash("Coins"), "a2aa6b4bebf569d55787e53bb224c072");
    EXPECT_EQ(EncryptHelper::GetHash(""), "d41d8cd98f00b204e9800998ecf8427e");
}

struct StoredCase {
    const char* plain;
    const char* stored;
};

TEST_F(EncryptHelperTest, StoredFormsByteForByte)
{
    // Zero padding to whole blocks: 16 bytes take exactly one block, 17 take two.
    const StoredCase cases[] = {
        {"", ""},
        {"7", "U/CQ8pHG2UGG53PM54Brqg=="},
        {"0123456789abcdef", "vR4URfYpcjKaoPG5ya6AeQ=="},
        {"0123456789abcdefg", "vR4URfYpcjKaoPG5ya6Aecgka2gxRnxINcpKsp6NllI="},
        {"\xe6\xb1\x89\xe5\xad\x97", "McjmO8ulD/cdnoFn43UTTw=="},
        {R"({"id":-1,"record":""})", "dRjPEi1Se0c8fngzUimNKXMiIbTSh1Y0JwvvZMigyuo="},
    };
    // One block of 16 bytes makes 24 Base64 characters, two blocks make 44. Empty text is no block
    // at all and stays empty.
    for (const auto& c : cases) {
        EXPECT_EQ(EncryptHelper::Encrypt(c.plain), c.stored) << c.plain;
        // The context is used again here; anything left over from the first call would change the
        // result.
        EXPECT_EQ(EncryptHelper::Encrypt(c.plain), c.stored) << "the same value twice gives the same text";
        EXPECT_EQ(EncryptHelper::Decrypt(c.stored), c.plain) << c.stored;
    }
}

TEST_F(EncryptHelperTest, RoundTripDropsOnlyTrailingNuls)
{
    // The length is given for the last text because a plain literal would end at its inner NUL.
    const std::string texts[] = {"1.5E+20", std::string(100, 'x'), std::string("a\0b", 3)};
    for (const auto& text : texts) {
        EXPECT_EQ(EncryptHelper::Decrypt(EncryptHelper::Encrypt(text)), text);
    }
    // Padding is made of zero bytes too, so trailing NULs cannot be told from it and go when it is
    // stripped.
    EXPECT_EQ(EncryptHelper::Decrypt(EncryptHelper::Encrypt(std::string("ab\0\0", 4))), "ab");
}

TEST_F(EncryptHelperTest, BrokenStoredTextReadsAsNoValue)
{
    // Four texts fail as Base64, a blank inside included. The one of 15 bytes decodes well and is
    // refused for its length.
    const char* broken[] = {
        "not base64!",              // outside the alphabet
        "U/CQ8pHG2UGG53PM54Brqg=",  // not a multiple of four
        "U/CQ8pHG2UGG53PM54Br=qg=", // padding inside
        "AAAAAAAAAAAAAAAAAAAA",     // 15 bytes: not a whole block
        "U/CQ 8pHG2UGG53PM54Brqg==",
    };
    for (const char* text : broken) {
        EXPECT_EQ(EncryptHelper::Decrypt(text), std::nullopt) << text;
    }
}

TEST_F(EncryptHelperTest, ConfigureValidatesAndChangesTheCipher)
{
    const std::string stored = EncryptHelper::Encrypt("7");
    // Each call has one bad argument and two good ones, so each check is met on its own. "AAAA" is
    // valid Base64 but gives 3 bytes where 16 are needed.
    EXPECT_FALSE(EncryptHelper::Configure("too short", EncryptHelper::DEFAULT_IV, "k"));
    EXPECT_FALSE(EncryptHelper::Configure(EncryptHelper::DEFAULT_KEY, "AAAA", "k"));
    EXPECT_FALSE(EncryptHelper::Configure(EncryptHelper::DEFAULT_KEY, EncryptHelper::DEFAULT_IV, ""));
    // The refused calls included good parts, so the arguments have to be checked before any of
    // them is taken over.
    EXPECT_EQ(EncryptHelper::Encrypt("7"), stored) << "a refused setting changes nothing";

    ASSERT_TRUE(EncryptHelper::Configure("0123456789abcdef0123456789abcdef", "AAAAAAAAAAAAAAAAAAAAAA==", "k"));
    // The new settings must reach contexts already used under the old ones, or the text would not
    // change.
    EXPECT_NE(EncryptHelper::Encrypt("7"), stored);
    EXPECT_EQ(EncryptHelper::Decrypt(EncryptHelper::Encrypt("7")), "7");
    EXPECT_EQ(EncryptExt::EncodeKey(), "k");
    // Text stored under another key does not decrypt to UTF-8: no value rather than garbage.
    EXPECT_EQ(EncryptHelper::Decrypt("McjmO8ulD/cdnoFn43UTTw=="), std::nullopt);
}

TEST_F(EncryptHelperTest, EachThreadHasItsOwnContexts)
{
    std::string fromThread;
    std::thread worker([&fromThread] { fromThread = EncryptHelper::Encrypt("7"); });
    // The result may be read once the thread has ended. The worker never calls Configure, yet gets
    // the same text: the settings are shared even though the contexts are not.
    worker.join();
    EXPECT_EQ(fromThread, "U/CQ8pHG2UGG53PM54Brqg==");
}

} // namespace
