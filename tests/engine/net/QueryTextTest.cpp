/*
 * Checks the text form of query parameters in both directions: single values through Escape and
 * Unescape, whole lists through Join and Parse. Lists keep their order, and broken escapes make
 * the reading side return no value at all.
 */
#include "engine/net/QueryText.h"

#include <gtest/gtest.h>

namespace parkfuse::net {
namespace {

struct EscapeCase {
    std::string value;
    std::string escaped;
};

class QueryTextEscapeTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(QueryTextEscapeTest, EscapesAndReadsBack)
{
    EXPECT_EQ(QueryText::Escape(GetParam().value), GetParam().escaped);
    EXPECT_EQ(QueryText::Unescape(GetParam().escaped), GetParam().value);
}

// Escaping works byte by byte with lowercase hex, so a two-byte UTF-8 character becomes two
// sequences. A plus sign has to become %2b, since a bare one reads back as a space.
INSTANTIATE_TEST_SUITE_P(Values, QueryTextEscapeTest,
    testing::Values(EscapeCase{"a b&c", "a+b%26c"},
        EscapeCase{"", ""},
        EscapeCase{"Az09-_.~*()", "Az09-_.~*()"},
        EscapeCase{"@&;:<>=?\"'/\\!#%+$,{}|^[]`",
            "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
        EscapeCase{std::string("\x01\n\x1f\x7f", 4), "%01%0a%1f%7f"},
        EscapeCase{"\xc3\xa9\xe7\xa7\x92", "%c3%a9%e7%a7%92"},
        EscapeCase{"1.5E+20", "1.5E%2b20"}));

TEST(QueryTextTest, UnescapeTakesEitherCaseAndRefusesBrokenSequences)
{
    EXPECT_EQ(QueryText::Unescape("%2B%2b+"), "++ ");
    for (const char* broken : {"%", "%2", "a%zz", "%g0", "abc%"}) {
        EXPECT_FALSE(QueryText::Unescape(broken).has_value()) << broken;
    }
}

TEST(QueryTextTest, ParseKeepsOrderAndSkipsEmptyParts)
{
    // The empty part between the two ampersands vanishes, "flag" without an equals sign gets an
    // empty value, and "=v" is kept with an empty name.
    const auto params = QueryText::Parse("b=2&&a=x+y%26z&flag&=v");
    ASSERT_TRUE(params.has_value());
    const QueryParams expected{{"b", "2"}, {"a", "x y&z"}, {"flag", ""}, {"", "v"}};
    EXPECT_EQ(*params, expected);
    EXPECT_FALSE(QueryText::Parse("a=%zz").has_value());
}

TEST(QueryTextTest, JoinWritesInGivenOrderAndParsesBack)
{
    const QueryParams params{{"timestamp", "10"}, {"appKey", "k"}, {"source", "a b&c=d"}};
    const std::string query = QueryText::Join(params);
    EXPECT_EQ(query, "timestamp=10&appKey=k&source=a+b%26c%3dd");
    EXPECT_EQ(QueryText::Parse(query), params);
}

} // namespace
} // namespace parkfuse::net
