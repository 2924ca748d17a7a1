#include "server/rules/RuleBook.h"

#include <algorithm>

namespace parkfuse::server {
namespace {

constexpr int kSignCycle = 7; // the game reads seven sign-in rows

template <class Row>
const Row* FindId(const std::vector<Row>& rows, int id)
{
    const auto found = std::find_if(rows.begin(), rows.end(), [id](const Row& row) { return row.id == id; });
    return found == rows.end() ? nullptr : &*found;
}

std::optional<RuleBook::Reward> Plain(const GameTables::Reward* row)
{
    if (row == nullptr) {
        return std::nullopt;
    }
    return RuleBook::Reward{row->type, row->value, RuleBook::Scale::None};
}

} // namespace

std::optional<RuleBook::Reward> RuleBook::RewardOf(const Claim& claim) const
{
    switch (claim.family) {
    case Claim::Family::Upgrade: {
        // Level 1 is where every player starts: no merge makes it.
        const GameTables::Level* level = claim.id >= 2 ? Level(claim.id) : nullptr;
        return level ? std::optional<Reward>({GameTables::kDiamond, level->upgradeReward, Scale::None}) : std::nullopt;
    }
    case Claim::Family::Box:
        return Plain(FindId(mTables.boxes, claim.id));
    case Claim::Family::Lottery: {
        auto reward = Plain(FindId(mTables.lottery, claim.id));
        if (reward) {
            reward->scale = Scale::Lottery;
        }
        return reward;
    }
    case Claim::Family::Work: {
        const GameTables::Shift* shift = Shift(claim.id);
        return shift ? std::optional<Reward>({shift->type, shift->value, Scale::Work}) : std::nullopt;
    }
    case Claim::Family::Sign:
        for (int row = 0; row < SignRows(); ++row) {
            const auto& checkin = mTables.checkins[static_cast<size_t>(row)];
            if (checkin.day == claim.id) {
                return Reward{checkin.type, checkin.value, Scale::None};
            }
        }
        return std::nullopt;
    case Claim::Family::Mission: {
        const GameTables::Task* task = Task(claim.id);
        return task ? std::optional<Reward>({task->type, task->value, Scale::None}) : std::nullopt;
    }
    case Claim::Family::AssistantReward:
        return Plain(FindId(mTables.assistantRewards, claim.id));
    case Claim::Family::Skill:
    case Claim::Family::FreeCoins: {
        // Both pay coins only.
        const bool known = claim.family == Claim::Family::FreeCoins
            || std::find(mTables.skills.begin(), mTables.skills.end(), claim.id) != mTables.skills.end();
        return known ? std::optional<Reward>({1, 0, Scale::None}) : std::nullopt;
    }
    }
    return std::nullopt;
}

bool RuleBook::Doubles(Claim::Family family)
{
    // Sign-ins and free coins credit with no reward dialog, so no video doubles them.
    return family != Claim::Family::Sign && family != Claim::Family::FreeCoins;
}

const GameTables::Task* RuleBook::Task(int id) const
{
    return FindId(mTables.tasks, id);
}

const GameTables::Shift* RuleBook::Shift(int id) const
{
    return FindId(mTables.shifts, id);
}

const GameTables::Level* RuleBook::Level(int level) const
{
    const auto found = std::find_if(mTables.levels.begin(), mTables.levels.end(),
        [level](const GameTables::Level& row) { return row.level == level; });
    return found == mTables.levels.end() ? nullptr : &*found;
}

int RuleBook::ReachableLevel(int known) const
{
    int level = known;
    while (level < mTables.maxLevel) {
        const GameTables::Level* next = Level(level + 1);
        if (next != nullptr && next->upgradeReward > 0) {
            break;
        }
        ++level;
    }
    return level;
}

bool RuleBook::SkipsPaidLevel(int from, int to) const
{
    for (int level = std::max(from, 1) + 1; level < to; ++level) {
        const GameTables::Level* row = Level(level);
        if (row != nullptr && row->upgradeReward > 0) {
            return true;
        }
    }
    return false;
}

int64_t RuleBook::ScaleAt(const std::vector<GameTables::Scale>& scales, int level, int64_t fallback)
{
    for (const auto& pair : scales) {
        if (pair.key >= level) {
            return pair.value;
        }
    }
    return fallback;
}

int64_t RuleBook::WorkScale(int level) const
{
    int64_t best = 1;
    for (int l = 1; l <= level; ++l) {
        best = std::max(best, ScaleAt(mTables.workScale, l, 1));
    }
    return best;
}

int64_t RuleBook::LotteryScale(int level) const
{
    // Past the last lottery pair the game takes the work scale.
    int64_t best = 1;
    for (int l = 1; l <= level; ++l) {
        best = std::max(best, ScaleAt(mTables.lotteryScale, l, ScaleAt(mTables.workScale, l, 1)));
    }
    return best;
}

int RuleBook::SignRows() const
{
    return std::min(kSignCycle, static_cast<int>(mTables.checkins.size()));
}

int RuleBook::NextSignRow(int last) const
{
    const int rows = SignRows();
    for (int step = 1; step <= rows; ++step) {
        const int row = ((last < 0 ? -1 : last) + step) % rows;
        if (mTables.checkins[static_cast<size_t>(row)].type == GameTables::kDiamond) {
            return row;
        }
    }
    return -1;
}

} // namespace parkfuse::server
