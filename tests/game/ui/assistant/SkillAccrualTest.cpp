#include "game/data/AssistantData.h"
#include "game/ui/assistant/SkillItem.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A skill shows what collecting it would pay: effect coins a second up to duration seconds,
// nothing for a record in the future.
TEST(SkillAccrualTest, AccrualIsCappedAtTheDurationAndNeverNegative)
{
    Vornhal::AssistantSkill skill;
    skill.effect = 2;
    skill.duration = 3600;
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {1800, 3600}, {7200, 7200}, {3600, 7200}, {0, 0}, {-50, 0}, {1, 2},
    };
    for (const auto& [elapsed, coins] : cases)
        EXPECT_EQ(Vornhal::SkillItem::Accrued(skill, elapsed), coins) << elapsed;

    // Single precision, cut: a million a second for eight hours keeps float's rounding.
    skill.effect = 1000000;
    skill.duration = 28800;
    EXPECT_EQ(Vornhal::SkillItem::Accrued(skill, 28800), static_cast<std::int64_t>(28800.f * 1000000.f));
}

} // namespace
