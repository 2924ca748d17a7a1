#pragma once

#include "game/data/PairInt.h"
#include "game/data/Types.h"
#include "game/data/Work.h"
#include "game/foundation/NoticeHandler.h"
#include "game/foundation/Singleton.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Vornhal {

struct LotteryProperty;
struct WorkProperty;

// The lucky wheel's daily spins and the work shifts, with the two reward multipliers that grow
// with the player's level. Everything it changes is stored at once.
class MainService : public Singleton<MainService> {
public:
    // The prize a booked spin still owes, stored with the booking so that a spin killed before
    // its strip stops pays at the next start: JSON {"id","type","value"}.
    static constexpr std::string_view OWED_PRIZE_KEY = "LuckyPrize";
    static constexpr const char* PRIZE_SOURCE = "Add_Lottery_";   // + the prize id

    // Reads the spins and the running shift, follows the player's level, renews the daily spins
    // on the first start of a new day, and pays a prize a spin of an earlier run still owed.
    // Called by the start-up after the board.
    void Load();

    // "LevelUpdate": both scales again from the player's level (the arguments are ignored).
    void OnLevelUpdate(const NoticeArgs& args);

    // Free and video spins used today, and whether any of them is left.
    int LuckyTimes() const { return mLuckyTimes; }
    bool HasFreeLuckyTimes() const;
    // Books one spin of that type, draws its prize and stores it as owed, in one stored change
    // (none when the wheel has no prizes). The caller pays before (video, diamonds), in the
    // same transaction, and has the prize paid by PayLottery once the strip stops.
    const LotteryProperty* StartLottery(LotteryType ltype);
    // Credits the prize the booked spin owes (reward dialog at once) and clears it, as one stored
    // change; nothing when none is owed.
    void PayLottery();
    // The owed prize's amount; none when nothing is owed.
    std::optional<double> OwedPrize() const;

    int LuckyScale() const { return mLuckyScale; }
    int WorkScale() const { return mWorkScale; }

    const GameData::Work& CurrentWork() const { return mCurrentWork; }
    bool IsWorking() const { return mCurrentWork.id > 0; }
    // The running shift's row, none when no shift runs or its id is not in the table.
    const WorkProperty* CurrentWorkProperty() const;
    // Seconds since the running shift started; none when no shift runs or its start is unreadable.
    std::optional<double> WorkElapsedSeconds() const;
    // A shift runs and strictly more than its duration has passed since it started.
    bool HasWorkReward() const;
    // Starts the shift with that work id and emits "OpenWork" [index]. Only while none runs.
    void DoWork(int id);
    // Pays the running shift through the reward dialog, ends it (its start text stays) and emits
    // "CloseWork" [index]. Only once the shift is done.
    void RewardWork();
    void SaveWorkRecord();

private:
    static int ScaleFor(int level, const std::vector<PairInt>& pairs, int fallback);
    struct BookedPrize {
        int id = 0;
        int type = 0;   // MoneyType
        double value = 0;
    };
    void LoadOwedPrize();
    void StoreOwedPrize();
    void PayOwedPrize(float popdouble);

    int mLuckyTimes = 0;
    int mLuckyScale = 1;
    GameData::Work mCurrentWork;
    int mWorkScale = 1;
    std::optional<BookedPrize> mOwedPrize;
};

} // namespace Vornhal
