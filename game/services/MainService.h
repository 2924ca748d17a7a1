#pragma once

#include "game/data/PairInt.h"
#include "game/data/Types.h"
#include "game/data/Work.h"
#include "game/foundation/NoticeHandler.h"
#include "game/foundation/Singleton.h"

#include <optional>
#include <vector>

namespace Vornhal {

struct LotteryProperty;
struct WorkProperty;

// The lucky wheel's daily spins and the work shifts, with the two reward multipliers that grow
// with the player's level. Everything it changes is stored at once.
class MainService : public Singleton<MainService> {
public:
    // Reads the spins and the running shift, follows the player's level, and renews the daily
    // spins on the first start of a new day. Called by the start-up after the board.
    void Load();

    // "LevelUpdate": both scales again from the player's level (the arguments are ignored).
    void OnLevelUpdate(const NoticeArgs& args);

    // Free and video spins used today, and whether any of them is left.
    int LuckyTimes() const { return mLuckyTimes; }
    bool HasFreeLuckyTimes() const;
    // Books one spin of that type and draws its prize (none when the wheel has no prizes). The
    // caller pays before (video, diamonds) and credits the prize after.
    const LotteryProperty* StartLottery(LotteryType ltype);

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

    int mLuckyTimes = 0;
    int mLuckyScale = 1;
    GameData::Work mCurrentWork;
    int mWorkScale = 1;
};

} // namespace Vornhal
