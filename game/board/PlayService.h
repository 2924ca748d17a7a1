#pragma once

#include "game/data/CarData.h"
#include "game/data/Types.h"
#include "game/foundation/Singleton.h"

#include <map>
#include <string>

namespace Vornhal {

struct AwardsProperty;
struct LevelProperty;

// The board: which place holds which car or gift box, what cars cost, and what a drop of a
// dragged car does (CheckMove). Also the clock-driven part: payouts once a second, the
// speed-up, gift boxes, taking cars off the track and level jumps. Every change of the board is
// stored under "Cars" at once.
//
// Places 0 .. TotalPlaces-1 are parking places; TRACK and RECYCLE are the drop areas.
class PlayService : public Singleton<PlayService> {
public:
    static constexpr int TRACK = 999;
    static constexpr int RECYCLE = 9999;
    static constexpr int NO_PLACE = -1;
    // Merges between two level-jump draws: a whole number from 8 to 15.
    static constexpr int JUMP_INTERVAL_MIN = 8;
    static constexpr int JUMP_INTERVAL_MAX = 15;

    // Board, purchase records and remaining speed-up from the store, then the offline earnings.
    void Load();

    // The occupant of `place`, or none.
    GameData::CarData* GetCarData(int place);
    const GameData::CarData* GetCarData(int place) const;
    // The lowest free parking place; NO_PLACE when all are taken.
    int GetEmptyPlace() const;
    // 1 for a level never bought; else PriceScaleFirst (level 1) or PriceScaleSecond raised to the
    // number bought.
    float GetPriceScale(int level) const;
    // The highest level sold for coins, and the highest sold at all (above FastLevel: diamonds).
    int FastLevel() const;
    int PurchaseLevel() const;
    // The coin level with the lowest price per coin earned (ties keep the lower level).
    int OptimalLevel() const;
    // Coin price of OptimalLevel.
    double CurrentPrice() const;
    // The lowest coin price of the levels 1 .. FastLevel.
    double MinPrice() const;
    // Every place holds a car and no two of them can merge (a car on the track counts, since it
    // can be taken off): only recycling frees a place.
    bool NeedsRecycle() const;

    // Operations switched off by the tutorial; absent means unlocked.
    bool GetLock(MoveResult operation) const;
    void SetLock(MoveResult operation, bool islock);

    // Judges and applies a drop of the car on `source` onto `target` (a place, TRACK, RECYCLE or
    // NO_PLACE); Resume when refused, with nothing changed.
    MoveResult CheckMove(int source, int target);
    // Buys a car of `level` onto the free `place`; a quick coin purchase that cannot be paid opens
    // the free-coins dialog instead of a toast.
    void BuyCar(int place, int level, MoneyType costType, bool isFast);

    void SaveCarsData();
    void SavePurchaseRecords();

    // Coins a second of every car on the board (track rate for cars on the track), without and
    // with the speed-up.
    double SingleEarnSpeed() const;
    double TotalEarnSpeed() const;
    // Cars on the track.
    int EffectiveCount() const;
    bool IsAccelerationRunning() const { return mAccelerationRest > 0; }
    // Starts the speed-up for `duration` seconds (replacing what was left) and stores it.
    void RunAcceleration(int duration);
    // Emits "SpeedupUpdate", then stores the remaining speed-up.
    void SaveAccelerationRest();
    // A gift box on the lowest free place (from level 2, when a place is free).
    void GenerateRandomBox();
    // Pays the box on `place` and removes it.
    void OpenRandomBox(int place);
    // What a box of this award pays now: coins grow with the player's level by the lucky wheel's
    // scale (a fixed amount would be worthless a few levels on); diamonds as the table says.
    static double BoxAward(const AwardsProperty& award);
    // Takes the car on `car.index` off the track.
    void CancelEffectiveCar(const GameData::CarData& car);
    // Raises the car on `place` one level (after the level-jump offer of a merge).
    void JumpLevel(int place);
    void RefreshJumpInterval();

    const std::map<int, GameData::CarData>& AllCars() const { return mAllCars; }
    const std::map<int, int>& PurchaseRecords() const { return _PurchaseRecords; }
    float AccelerationRest() const { return mAccelerationRest; }
    bool InitCompleted() const { return initCompleted; }
    int NextJumpInterval() const { return nextJumpInterval; }

    int totalMergeTimes = 0;
    int lastJumpRecord = 0;
    // Set by a merge that earned a level-jump offer; read and cleared by the board view.
    bool mJumpLevelTag = false;

protected:
    // Installs the purchase scaling into the level table's prices.
    void init() override;
    // Speed-up countdown, payout once a second, gift-box timer.
    void OnFrame(float dt) override;
    void OnFocusChanged(bool focused) override;
    void OnDestroyed() override;

private:
    const LevelProperty* LevelRow(int level) const;
    double CoinPrice(int level) const;
    MoveResult ApplyMove(int source, int target);
    MoveResult Merge(int source, int target);
    void PayAndPlace(int place, int level, MoneyType costType, bool isFast);
    void SaveOnExit(const char* line);

    std::map<int, GameData::CarData> mAllCars;
    std::map<int, int> _PurchaseRecords;
    std::map<MoveResult, bool> OperationLocks;
    int nextJumpInterval = JUMP_INTERVAL_MIN;

    bool initCompleted = false;
    float mAccelerationRest = 0;
    float earnCount = 1;
    float randomBoxCount = -1;
    bool dataDirty = true;
};

} // namespace Vornhal
