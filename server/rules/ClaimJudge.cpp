/*
 * Judges one reported diamond change at a time and returns the rules it breaks. Take parses the
 * source, looks up its reward, compares the amount with the table and then runs the check of the
 * claim's family. Those checks rest on the counts in EarningStore and on mState, which grows with
 * each call, so an account's changes must be taken in the order they happened. A break is recorded
 * and not thrown, so one claim can collect several.
 */
#include "server/rules/ClaimJudge.h"

#include "server/rules/EarningStore.h"
#include "server/store/Amount.h"

#include <cmath>

namespace parkfuse::server {
namespace {

constexpr std::string_view kPaidSpin = "Cost_Lottery";

std::string Units(int64_t thousandths)
{
    return Amount::ToText(thousandths);
}

} // namespace

std::vector<RuleBreak> ClaimJudge::Take(int64_t delta, std::string_view source, int64_t at)
{
    // Break copies mSource and mClaimed into its entries, so they are set before any check runs.
    mBreaks.clear();
    mSource = std::string(source);
    mClaimed = delta;
    if (delta <= 0) {
        // Spends of any size are the player's own business; bought spins widen the wheel's allowance.
        if (source == kPaidSpin) {
            ++mState.paidSpins;
        }
        return {};
    }
    const auto claim = Claim::Parse(source);
    const auto reward = claim ? mBook.RewardOf(*claim) : std::nullopt;
    // A text that does not parse, a claim without a reward and a double of a family that has none
    // all end here. The claim is dereferenced only once a reward exists, which implies that it
    // parsed. Returning here also keeps the claim out of the store.
    if (!reward || (claim->doubled && !RuleBook::Doubles(claim->family))) {
        Break(Rule::UnknownSource, 0, "the game never sends this source");
        return mBreaks;
    }
    if (reward->type != GameTables::kDiamond) {
        Break(Rule::NotDiamonds, 0, "the game pays this reward in coins");
        return mBreaks;
    }
    const int64_t allowed = Allowed(*reward);
    // The game sends amounts as single-precision floats: a large one may round up a little.
    if (delta > allowed + allowed / (int64_t{1} << 20) + 1 && claim->family != Claim::Family::Sign) {
        Break(Rule::AboveTable, allowed, "the table pays " + Units(allowed));
    }
    if (claim->doubled) {
        const auto doubles = EarningStore::CountOf(mConnection, mUserId, source);
        const auto originals = EarningStore::CountOf(mConnection, mUserId, claim->base);
        // The current double is not stored yet. After one reward the first double passes (0 < 1)
        // and the second breaks (1 >= 1).
        if (doubles.count >= originals.count) {
            Break(Rule::DoubleWithoutReward, 0,
                "double " + std::to_string(doubles.count + 1) + " of " + std::to_string(originals.count) + " rewards");
        }
    } else {
        TakeFirstCredit(*claim, at);
    }
    // Stored only after the checks, whose counts must not include the claim being judged. Claims
    // that broke a rule above are stored too, so a repeat is counted again. Sign-ins are kept in
    // mState instead.
    if (claim->family != Claim::Family::Sign) {
        EarningStore::Add(mConnection, mUserId, source, delta, at);
    }
    return mBreaks;
}

void ClaimJudge::TakeFirstCredit(const Claim& claim, int64_t at)
{
    switch (claim.family) {
    case Claim::Family::Upgrade:
        TakeLevelUp(claim);
        return;
    case Claim::Family::Sign:
        TakeSignIn(claim, at);
        return;
    case Claim::Family::Mission:
        TakeMission(claim, at);
        return;
    case Claim::Family::Box:
        TakeBox(at);
        return;
    case Claim::Family::Lottery:
        TakeWheelPrize(at);
        return;
    case Claim::Family::Work:
        TakeShift(claim, at);
        return;
    case Claim::Family::AssistantReward:
        if (const auto before = EarningStore::CountOf(mConnection, mUserId, mSource); before.count > 0) {
            Break(Rule::AssistantRewardTwice, 0, "collected " + std::to_string(before.count + 1) + " times");
        }
        return;
    case Claim::Family::Skill:
    case Claim::Family::FreeCoins:
        return; // coins only: refused above
    }
}

void ClaimJudge::TakeLevelUp(const Claim& claim)
{
    const int level = claim.id;
    // Tested first, so a repeated level is reported as a repeat and not as a skipped one.
    if (const auto before = EarningStore::CountOf(mConnection, mUserId, mSource); before.count > 0) {
        Break(Rule::LevelTwice, 0, "level " + std::to_string(level) + " claimed " + std::to_string(before.count + 1) + " times");
    } else if (level < mState.level || mBook.SkipsPaidLevel(mState.level, level)) {
        Break(Rule::LevelSkipped, 0,
            "level " + std::to_string(level) + " claimed after level " + std::to_string(mState.level));
    }
    // Raised even after a break, so the next claim is judged from here, but never lowered: a claim
    // of level 5 at level 7 leaves 7. Allowed takes its scales from this value.
    mState.level = std::max(mState.level, level);
}

void ClaimJudge::TakeSignIn(const Claim& claim, int64_t at)
{
    const auto& rows = mBook.Tables().checkins;
    const int expected = mBook.NextSignRow(mState.signRow);
    // The expected row is preferred because more than one row may carry the same day. Otherwise
    // the first row of that day is taken and the break recorded.
    int row = expected >= 0 && rows[static_cast<size_t>(expected)].day == claim.id ? expected : -1;
    if (row < 0) {
        for (int r = 0; r < mBook.SignRows() && row < 0; ++r) {
            row = rows[static_cast<size_t>(r)].day == claim.id ? r : -1;
        }
        Break(Rule::SignOutOfOrder, 0,
            "day " + std::to_string(claim.id) + " claimed where the cycle is at day "
                + (expected >= 0 ? std::to_string(rows[static_cast<size_t>(expected)].day) : std::string("-")));
    }
    const int64_t allowed = std::llround(rows[static_cast<size_t>(row)].value * Amount::kScale);
    if (mClaimed > allowed + 1) {
        Break(Rule::AboveTable, allowed, "the table pays " + Units(allowed));
    }
    // The first sign-in has no earlier one to compare with, and SameDay must not run for it, since
    // it may narrow the zones.
    if (mState.signAt > 0 && SameDay(mState.signAt, at)) {
        Break(Rule::SignTwiceADay, 0, "a sign-in " + std::to_string(at - mState.signAt) + " s after the last");
    }
    // The cycle goes on from the row claimed, even when it was out of order, so one jump is not
    // reported again at each later sign-in.
    mState.signRow = row;
    mState.signAt = at;
}

void ClaimJudge::TakeMission(const Claim& claim, int64_t at)
{
    const GameTables::Task* task = mBook.Task(claim.id);
    const auto before = EarningStore::CountOf(mConnection, mUserId, mSource);
    if (before.count == 0) {
        return;
    }
    // Task type 1 may be collected again on another day; other types pay once in the account's
    // life.
    if (task->taskType != 1) {
        Break(Rule::AchievementTwice, 0, "collected " + std::to_string(before.count + 1) + " times");
    } else if (SameDay(before.lastAt, at)) {
        Break(Rule::MissionTwiceADay, 0, "collected again " + std::to_string(at - before.lastAt) + " s after the last");
    }
}

void ClaimJudge::TakeBox(int64_t at)
{
    // A box lands at the earliest FirstRandomBoxInterval after a start of the game and then every
    // RandomBoxInterval, so an account's life holds at most one box per the shorter of the two.
    const int64_t interval = std::max(1, std::min(mBook.Tables().firstBoxInterval, mBook.Tables().boxInterval));
    const int64_t allowed = 1 + std::max<int64_t>(0, at - mCreatedAt) / interval;
    ++mState.boxes;
    if (mState.boxes > allowed) {
        Break(Rule::BoxesTooFast, 0,
            "box " + std::to_string(mState.boxes) + " in " + std::to_string(at - mCreatedAt)
                + " s of the account; at most " + std::to_string(allowed));
    }
}

void ClaimJudge::TakeWheelPrize(int64_t at)
{
    if (mState.prizes == 0) {
        mState.prizeAt = at;
    }
    ++mState.prizes;
    // Every calendar day gives TotalLuckyTimes spins; the span since the first prize touches at
    // most two more days than it has whole days.
    const int64_t days = std::max<int64_t>(0, at - mState.prizeAt) / DayZones::kDay + 2;
    const int64_t allowed = mState.paidSpins + mBook.Tables().totalLuckyTimes * days;
    if (mState.prizes > allowed) {
        Break(Rule::WheelBeyondSpins, 0,
            "prize " + std::to_string(mState.prizes) + " with " + std::to_string(allowed) + " spins to be had");
    }
}

void ClaimJudge::TakeShift(const Claim& claim, int64_t at)
{
    const GameTables::Shift* shift = mBook.Shift(claim.id);
    // Shifts add up over the account's whole life, each less the slack; one shorter than the slack
    // adds nothing rather than reducing the sum.
    mState.workSeconds += std::max<int64_t>(0, int64_t{shift->minutes} * 60 - kShiftSlack);
    const int64_t lived = std::max<int64_t>(0, at - mCreatedAt);
    if (mState.workSeconds > lived) {
        Break(Rule::WorkFasterThanShifts, 0,
            std::to_string(mState.workSeconds) + " s of shifts in " + std::to_string(lived) + " s of the account");
    }
}

// True only if no zone still possible for the player puts a day change between the two times.
// Otherwise the zones are narrowed to those that do, so a false answer changes mState and binds
// later calls: a player cannot count on one zone today and a contradicting one tomorrow.
bool ClaimJudge::SameDay(int64_t earlier, int64_t later)
{
    const DayZones left = mState.zones & DayZones::Between(earlier, later);
    if (left.Empty()) {
        return true;
    }
    mState.zones = left;
    return false;
}

int64_t ClaimJudge::Allowed(const RuleBook::Reward& reward) const
{
    // The scales follow the player level, which the server knows from the level-ups claimed.
    const int level = mBook.ReachableLevel(mState.level);
    double scale = 1;
    if (reward.scale == RuleBook::Scale::Work) {
        scale = static_cast<double>(mBook.WorkScale(level));
    } else if (reward.scale == RuleBook::Scale::Lottery) {
        scale = static_cast<double>(mBook.LotteryScale(level));
    }
    // A scaled reward is paid as a whole number (the game casts it to a 64-bit integer).
    const double value = reward.scale == RuleBook::Scale::None ? reward.value : std::floor(reward.value * scale);
    return std::llround(value * Amount::kScale);
}

// An allowed of 0 is passed by rules that concern the source, order or count and not the amount.
void ClaimJudge::Break(Rule rule, int64_t allowed, std::string detail)
{
    mBreaks.push_back({rule, mSource, mClaimed, allowed, std::move(detail)});
}

} // namespace parkfuse::server
