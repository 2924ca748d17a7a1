/*
 * Pins the text helpers case by case: splitting a URL into base and query pairs, recognising mail
 * addresses and phone numbers, masking characters and shortening text. The inputs sit at the edges
 * of each rule, and the non-ASCII ones are spelled as UTF-8 bytes to show where a character, not a
 * byte, is the unit.
 */
#include "game/foundation/StringExt.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using Vornhal::StringExt;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs Parse(std::string_view url, std::string& baseUrl)
{
    // Both outputs start with old content in the tests, so a parser that adds to them instead of
    // replacing it is noticed.
    std::multimap<std::string, std::string> nvc = {{"stale", "x"}};
    StringExt::ParseUrl(url, baseUrl, nvc);
    // The multimap sorts by name and keeps equal names in the order they were added, so the
    // expected pairs are in name order, not URL order.
    return Pairs(nvc.begin(), nvc.end());
}

TEST(StringExtTest, ParseUrlSplitsBaseAndPairs)
{
    std::string baseUrl = "stale";
    // Names are lowercased, so B=2 and b=3 become two entries for b. The empty c is dropped, %20
    // stays undecoded, and a value runs to the next &, so e keeps "f=g".
    EXPECT_EQ(Parse("https://h.example/p?a=1&B=2&b=3&c=&d=x%20y&e=f=g", baseUrl),
              (Pairs{{"a", "1"}, {"b", "2"}, {"b", "3"}, {"d", "x%20y"}, {"e", "f=g"}}));
    EXPECT_EQ(baseUrl, "https://h.example/p");

    EXPECT_TRUE(Parse("", baseUrl).empty());
    EXPECT_EQ(baseUrl, "");
    EXPECT_TRUE(Parse("https://h.example/p", baseUrl).empty());
    EXPECT_EQ(baseUrl, "https://h.example/p");
    EXPECT_TRUE(Parse("https://h.example/p?", baseUrl).empty());
    EXPECT_EQ(baseUrl, "https://h.example/p");
    // A name may start after a character that is no word character; "&&" and "=" alone are skipped.
    EXPECT_EQ(Parse("u?x-y=1&&=2&z_9=3", baseUrl), (Pairs{{"y", "1"}, {"z_9", "3"}}));
}

TEST(StringExtTest, IsMail)
{
    // Needed are a word character right before the @ and a host with a dot between two non-empty
    // parts. Leading text is ignored, but a trailing dot or blank breaks the match.
    const std::pair<const char*, bool> cases[] = {
        {"a@b.com", true},
        {"first.last-x+tag@mail-host.example.org", true},
        {"write to me: a@b.cn", true}, // anchored at the end only
        {"a@b", false},
        {"@b.com", false},
        {"a.@b.com", false},
        {"a@.com", false},
        {"a@b..com", false},
        {"a@b.com.", false},
        {"a@b.com ", false},
        {"a@b@c.com", true}, // "b@c.com" matches
        {"", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(StringExt::IsMail(text), expected) << text;
    }
}

TEST(StringExtTest, IsPhoneNum)
{
    // The text must start with a 1 followed by at least ten digits. Length has no upper bound
    // here: fourteen digits pass, ten do not.
    const std::pair<const char*, bool> cases[] = {
        {"13800138000", true},   {"13800138000999", true}, {"11111111111", true},
        {"1380013800", false},   {"23800138000", false},   {" 13800138000", false},
        {"1380013800x0", false}, {"", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(StringExt::IsPhoneNum(text), expected) << text;
    }
}

TEST(StringExtTest, ReplaceCharCountsCharacters)
{
    // The range includes its start and excludes its end: 0 to 3 masks three characters. An end of
    // -1 means the whole rest, an end past the text is cut to it, and an end before the start
    // changes nothing.
    EXPECT_EQ(StringExt::ReplaceChar("abcdef", U'*', 0, 3), "***def");
    EXPECT_EQ(StringExt::ReplaceChar("abcdef", U'*', 0, -1), "******");
    EXPECT_EQ(StringExt::ReplaceChar("abcdef", U'*', 4, 100), "abcd**");
    EXPECT_EQ(StringExt::ReplaceChar("abcdef", U'*', 4, 2), "abcdef");
    // Positions 1 to 3 cover the second three-byte character and the "a". The literal is split
    // because the hex escape would otherwise swallow the letters after it.
    EXPECT_EQ(StringExt::ReplaceChar("\xe6\xb1\x89\xe5\xad\x97" "ab", U'*', 1, 3), "\xe6\xb1\x89**b");
    EXPECT_EQ(StringExt::ReplaceChar("ab", U'\u7ea7', 0, 1), "\xe7\xba\xa7" "b");
}

TEST(StringExtTest, RestrictStringBytesKeepsWholeCharacters)
{
    const std::string text = "a\xe6\xb1\x89\xe5\xad\x97"; // "a" and two three-byte characters
    // The limit does not count UTF-8 bytes: "a" takes one unit and each of these characters two.
    // So 3 holds "a" and one character, 4 leaves a unit unused, and 5 holds all seven bytes.
    EXPECT_EQ(StringExt::RestrictStringBytes(text, 3), "a\xe6\xb1\x89");
    EXPECT_EQ(StringExt::RestrictStringBytes(text, 4), "a\xe6\xb1\x89");
    EXPECT_EQ(StringExt::RestrictStringBytes(text, 5), text);
    EXPECT_EQ(StringExt::RestrictStringBytes(text, 2), "a");
    EXPECT_EQ(StringExt::RestrictStringBytes(text, 0), "");
    EXPECT_EQ(StringExt::RestrictStringBytes("abc", 10), "abc");
    EXPECT_EQ(StringExt::RestrictStringBytes("\xf0\x9f\x98\x80x", 2), "\xf0\x9f\x98\x80");
}

} // namespace
