#pragma once

#include "server/rules/Claim.h"
#include "server/rules/GameTables.h"

#include <cstdint>
#include <optional>

namespace parkfuse::server {

// The game's tables turned into answers about one claimed reward: which row pays it, in what
// money, how much, and the level-dependent multipliers. Built once at start, read-only after.
class RuleBook {
public:
    // Work rewards and wheel prizes grow with the player level.
    enum class Scale { None, Work, Lottery };
    struct Reward {
        int type = 0;     // money type of the row; only diamonds reach the server
        double value = 0; // units, before the scale
        Scale scale = Scale::None;
    };

    explicit RuleBook(GameTables tables) : mTables(std::move(tables)) {}

    const GameTables& Tables() const { return mTables; }

    // The row that pays this claim; none when the tables have no such row (an unknown source).
    std::optional<Reward> RewardOf(const Claim& claim) const;
    // Whether the game offers a video to double this family's rewards (its reward dialog opens).
    static bool Doubles(Claim::Family family);

    const GameTables::Task* Task(int id) const;
    const GameTables::Shift* Shift(int id) const;
    // A level's row; none for a level the table lacks.
    const GameTables::Level* Level(int level) const;

    // The highest player level an account whose last claimed level-up is `known` may have: the
    // levels above it that pay no diamonds are reached without a report.
    int ReachableLevel(int known) const;
    // True when a level strictly between `from` and `to` pays diamonds, so that a claim of `to`
    // after `from` missed one.
    bool SkipsPaidLevel(int from, int to) const;
    // The largest multiplier of work rewards, respectively wheel prizes, at any level up to `level`.
    int64_t WorkScale(int level) const;
    int64_t LotteryScale(int level) const;

    // The sign-in row that follows row `last` in the cycle among those paid in diamonds (the
    // others never reach the server); -1 before the first. -1 when no row pays diamonds.
    int NextSignRow(int last) const;
    // The rows of the cycle the game reads.
    int SignRows() const;

private:
    static int64_t ScaleAt(const std::vector<GameTables::Scale>& scales, int level, int64_t fallback);

    GameTables mTables;
};

} // namespace parkfuse::server
