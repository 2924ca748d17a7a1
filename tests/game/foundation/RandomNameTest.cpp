/*
 * Checks the two fixed name lists and the generator that draws from them. The lists are pinned by
 * their first and last entries, their number of repeats and the shape of their words, so a changed
 * end or a removed repeat fails. The generator draws from the shared random source, which is
 * seeded first so that its result can be replayed.
 */
#include "game/foundation/RandomName.h"

#include "game/foundation/GameRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using Vornhal::GameRandom;
using Vornhal::RandomName;

namespace {

template <typename List>
size_t Duplicates(const List& list)
{
    // A set keeps one copy of each word, so a word listed three times adds two to the result.
    return list.size() - std::set<std::string_view>(list.begin(), list.end()).size();
}

template <typename List>
bool AllMadeUpWords(const List& list)
{
    return std::all_of(list.begin(), list.end(), [](std::string_view word) {
        return word.size() >= 5 && word.size() <= 8 && word[0] >= 'A' && word[0] <= 'Z' &&
               std::all_of(word.begin() + 1, word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    });
}

TEST(RandomNameTest, ListsAreKeptAsTheyAre)
{
    EXPECT_EQ(RandomName::FIRST_NAMES.front(), "Metijow");
    EXPECT_EQ(RandomName::FIRST_NAMES.back(), "Sehegebu");
    EXPECT_EQ(RandomName::LAST_NAMES.front(), "Gamap");
    EXPECT_EQ(RandomName::LAST_NAMES.back(), "Jixaje");
    EXPECT_EQ(Duplicates(RandomName::FIRST_NAMES), 19u);
    EXPECT_EQ(Duplicates(RandomName::LAST_NAMES), 11u);
    EXPECT_TRUE(AllMadeUpWords(RandomName::FIRST_NAMES));
    EXPECT_TRUE(AllMadeUpWords(RandomName::LAST_NAMES));
}

TEST(RandomNameTest, GenerateJoinsAFirstAndALastName)
{
    GameRandom::Seed(99);
    const std::string name = RandomName::Generate();
    const auto blank = name.find(' ');
    ASSERT_NE(blank, std::string::npos);
    const std::string_view first(name.data(), blank);
    // The rest after the first blank is taken whole; a second blank would end up in it and the
    // search in the last names would fail.
    const std::string_view last(name.data() + blank + 1, name.size() - blank - 1);
    EXPECT_NE(std::find(RandomName::FIRST_NAMES.begin(), RandomName::FIRST_NAMES.end(), first),
              RandomName::FIRST_NAMES.end());
    EXPECT_NE(std::find(RandomName::LAST_NAMES.begin(), RandomName::LAST_NAMES.end(), last),
              RandomName::LAST_NAMES.end());

    // The first call moved the random source on, so it has to be seeded again before the same name
    // can come out.
    GameRandom::Seed(99);
    EXPECT_EQ(RandomName::Generate(), name);
}

} // namespace
