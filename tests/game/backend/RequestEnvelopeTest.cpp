/*
 * Builds envelopes from fixed fields and compares the whole text with literals, recomputing the
 * signature from a signed text written out by hand. Two orders matter: the query sends the fixed
 * fields first and the parameters after them, while the signature is taken over the same pairs
 * sorted by key. The remaining tests pin the static helpers for values, timestamps and redaction,
 * and the comparison of dotted versions.
 */
#include "engine/net/Sha1.h"
#include "game/backend/AppVersion.h"
#include "game/backend/RequestEnvelope.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace Vornhal;

namespace {

// The fixed time, key and version let the expected strings be literals. Without an argument the
// user id stays empty, and the key is then left out of the text altogether.
RequestEnvelope Envelope(std::optional<std::string> userId = std::nullopt)
{
    RequestEnvelope envelope;
    envelope.timestamp = 1700000000;
    envelope.appKey = "38201746150923";
    envelope.version = "1.0.9";
    envelope.userId = std::move(userId);
    return envelope;
}

} // namespace

TEST(RequestEnvelopeTest, QueryOrderEscapingAndSignatureWithoutAUserId)
{
    const RequestParams params = {{"source", std::string("a b&c")}, {"value", 5.0}};
    const std::string query = Envelope().Build(&params, false, "s3cret");
    // The pairs are sorted by key and keep their escaped values, then the timestamp follows once
    // more and the secret last, with no separator. The 5.0 is signed as 5, exactly as it is sent.
    const std::string signedText = "appKey=38201746150923&source=a+b%26c&timestamp=1700000000&value=5&version=1.0.9"
                                   "1700000000s3cret";
    EXPECT_EQ(query, "timestamp=1700000000&appKey=38201746150923&version=1.0.9&source=a+b%26c&value=5&sign=" +
                         parkfuse::net::Sha1::Hex(signedText));
}

TEST(RequestEnvelopeTest, TheUserIdFollowsTheVersionAndIsSignedInKeyOrder)
{
    const RequestParams params = {{"dataKey", std::string("pfDiamond")}};
    const std::string query = Envelope(std::string("u42")).Build(&params, false, "k");
    // Sorted by key, userId falls between timestamp and version, although the query sends it after
    // the version.
    const std::string signedText =
        "appKey=38201746150923&dataKey=pfDiamond&timestamp=1700000000&userId=u42&version=1.0.9" "1700000000k";
    EXPECT_EQ(query, "timestamp=1700000000&appKey=38201746150923&version=1.0.9&userId=u42&dataKey=pfDiamond&sign=" +
                         parkfuse::net::Sha1::Hex(signedText));
    // A null parameter pointer is accepted and leaves only the fixed fields.
    EXPECT_EQ(Envelope().Build(nullptr, false, "k").find("userId"), std::string::npos);
}

TEST(RequestEnvelopeTest, JsonFormLeavesNumbersBareAndEscapesNothing)
{
    const RequestParams params = {{"num", std::int32_t{1}}, {"note", std::string("a b&c")}};
    const std::string text = Envelope().Build(&params, true, "k");
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    // The signature's value is not compared.
    EXPECT_EQ(text.rfind(R"({"timestamp":"1700000000","appKey":"38201746150923","version":"1.0.9","num":1,"note":"a b&c","sign":")", 0), 0u)
        << text;
    EXPECT_EQ(text.back(), '}');
}

TEST(RequestEnvelopeTest, ValuesAndTimeStamps)
{
    EXPECT_EQ(RequestEnvelope::ValueText(5.0f), "5");
    EXPECT_EQ(RequestEnvelope::ValueText(0.5), "0.5");
    EXPECT_EQ(RequestEnvelope::ValueText(5000000.0f), "5000000") << "whole amounts never in exponent form";
    EXPECT_EQ(RequestEnvelope::ValueText(std::int64_t{-12}), "-12");
    EXPECT_EQ(RequestEnvelope::ValueText(std::string("x")), "x");
    using namespace std::chrono;
    const auto at = [](double seconds) {
        return system_clock::time_point(duration_cast<system_clock::duration>(duration<double>(seconds)));
    };
    // 10.5 gives 10 where rounding halves up would give 11, and 11.5 gives 12 either way; the pair
    // tells the two rules apart.
    EXPECT_EQ(RequestEnvelope::Timestamp(at(10.5)), 10) << "a tie goes to the even number";
    EXPECT_EQ(RequestEnvelope::Timestamp(at(11.5)), 12);
    EXPECT_EQ(RequestEnvelope::Timestamp(at(11.6)), 12);
}

TEST(RequestEnvelopeTest, RedactedStarsContactDetailsAndTheSignature)
{
    EXPECT_EQ(RequestEnvelope::Redacted("timestamp=1&productId=3&phone=%2B4912345&email=a%40b.c&sign=abc"),
              "timestamp=1&productId=3&phone=***&email=***&sign=***");
    EXPECT_EQ(RequestEnvelope::Redacted("http://h:1/api/extApi/withdraw?phone=1&x=2"),
              "http://h:1/api/extApi/withdraw?phone=***&x=2");
    EXPECT_EQ(RequestEnvelope::Redacted("http://h:1/api/extApi/time"), "http://h:1/api/extApi/time");
    EXPECT_EQ(RequestEnvelope::Redacted("{\"phone\":\"1\"}"), "{\"phone\":\"1\"}") << "only the query form";
    // The whole key must match: phonebook begins with phone and still keeps its value.
    EXPECT_EQ(RequestEnvelope::Redacted("phonebook=1&emails=2"), "phonebook=1&emails=2");
}

TEST(AppVersionTest, ComparesDottedPartsAsNumbers)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // As text, 1.0.10 would sort before 1.0.9. A missing part counts as zero, a leading zero
    // changes nothing, and a part too long for 64 bits must still compare as larger.
    for (const Case& c : {Case{"1.0.10", "1.0.9", 1}, Case{"1.1", "1.0.9", 1}, Case{"1.0", "1.0.0", 0},
                          Case{"1.0.9", "1.0.10", -1}, Case{"2", "10", -1}, Case{"1.02", "1.2", 0},
                          Case{"1.0.0-beta", "1.0.0", 1}, Case{"99999999999999999999.0", "1.0", 1}}) {
        const int got = AppVersion::Compare(c.a, c.b);
        // Reduces the result to -1, 0 or 1, so Compare may return a difference of any size.
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
    }
    EXPECT_EQ(AppVersion::Current(), PARKFUSE_VERSION);
}
