/*
 * Holds the board, a map from place to car or box, and applies the rules for moving, merging,
 * recycling and buying. A drop enters through CheckMove, which runs ApplyMove and, for equal
 * levels, Merge; a purchase goes through BuyCar to PayAndPlace. Both wrap their work in a
 * StoreTransaction. Changes to the map are saved at once, and those that the view did not ask for
 * with a drop reach it as notices sent after the change. OnFrame drives the speed-up, the income
 * and the random boxes, but only once Load has set initCompleted.
 */
#include "game/board/PlayService.h"

#include "game/data/AwardsData.h"
#include "game/data/ConfigService.h"
#include "game/data/GameConfig.h"
#include "game/data/LevelProperty.h"
#include "game/display/DialogManager.h"
#include "game/display/MessageManager.h"
#include "game/foundation/GameRandom.h"
#include "game/foundation/NoticeEvent.h"
#include "game/foundation/NotificationCenter.h"
#include "game/persistence/LocalCache.h"
#include "game/persistence/StoreTransaction.h"
#include "game/services/AudioManager.h"
#include "game/services/BackendLink.h"
#include "game/services/ItemService.h"
#include "game/services/MainService.h"
#include "game/services/MissionService.h"
#include "game/services/PlayerService.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Vornhal {

using GameData::CarData;

namespace {

// This helper and the two after it do nothing without their service, so a rule runs to its end
// even where notices, sound or missions are absent.
void Emit(std::string_view name, const NoticeArgs& payload = {})
{
    if (auto* center = NotificationCenter::Instance())
        center->Emit(name, payload);
}

void Play(AudioId id)
{
    if (auto* audio = AudioManager::Instance())
        audio->PlaySFX(id);
}

void CountDaily(DailyType dtype)
{
    if (auto* missions = MissionService::Instance())
        missions->CountDailyOnce(dtype);
}

int PlayerLevel()
{
    auto* player = PlayerService::Instance();
    return player != nullptr ? player->Level() : 1;
}

// Null counts as no car, so the result of GetCarData can be passed in directly.
bool IsCar(const CarData* car) { return car != nullptr && car->GetPlaceType() == PlaceType::Car; }

} // namespace

void PlayService::init()
{
    // The provider is static and can be asked after this service is disposed of; the price is then
    // unscaled. It captures no pointer for the same reason.
    LevelProperty::SetPriceScaleProvider([](int level) {
        return IsDisposed() ? 1.0f : Instance()->GetPriceScale(level);
    });
}

void PlayService::Load()
{
    const float rest = LocalCache::GetFloat(LocalCache::SpeedUpRest, 0);
    // A stored NaN, infinity or negative number becomes 0. An infinite rest would never count down
    // in OnFrame, so the speed-up would not end.
    mAccelerationRest = std::isfinite(rest) && rest > 0 ? rest : 0;

    std::vector<std::string> errors;
    mAllCars = CarData::LoadBoard(LocalCache::GetString(LocalCache::Cars, "{}"), errors);
    for (auto& [place, car] : mAllCars)
        car.index = place;  // the member name is the place; a stray index inside must not move it
    for (const auto& error : errors)
        spdlog::error("{}", error);

    _PurchaseRecords = LocalCache::GetDictionary<int, int>(LocalCache::PurchaseRecords, {});

    // Opens OnFrame and SaveOnExit, so it comes after the board and the remaining time have been
    // read.
    initCompleted = true;
    // The first box has an interval of its own; OnFrame uses RandomBoxInterval from the second one
    // on.
    randomBoxCount = static_cast<float>(GameConfig::Instance().FirstRandomBoxInterval);
    RefreshJumpInterval();

    // Comes last, when the board and the speed-up are in memory.
    if (auto* player = PlayerService::Instance())
        player->CheckOfflineEarn();
}

// The pointer leads into the map. It stays valid while other entries come and go, and dangles once
// its own place is erased.
CarData* PlayService::GetCarData(int place)
{
    const auto it = mAllCars.find(place);
    return it == mAllCars.end() ? nullptr : &it->second;
}

const CarData* PlayService::GetCarData(int place) const
{
    const auto it = mAllCars.find(place);
    return it == mAllCars.end() ? nullptr : &it->second;
}

int PlayService::GetEmptyPlace() const
{
    const int places = GameConfig::Instance().TotalPlaces;
    // The lowest free number wins, and a box takes up its place just as a car does.
    for (int place = 0; place < places; ++place)
        if (!mAllCars.contains(place))
            return place;
    return NO_PLACE;
}

const LevelProperty* PlayService::LevelRow(int level) const
{
    auto* config = ConfigService::Instance();
    return config != nullptr ? config->levelData.GetLevelProperty(level) : nullptr;
}

float PlayService::GetPriceScale(int level) const
{
    const auto it = _PurchaseRecords.find(level);
    if (it == _PurchaseRecords.end())
        return 1;
    const GameConfig& config = GameConfig::Instance();
    const float factor = level == 1 ? config.PriceScaleFirst : config.PriceScaleSecond;
    // The factor is applied once per purchase of this level: with a factor of 1.1, two purchases
    // give 1.21. Level 1 has a factor of its own, and a level without purchases keeps scale 1.
    return static_cast<float>(std::pow(factor, it->second));
}

// The lower bound keeps new players at level 1: at player level 3 with a difference of 4 the
// subtraction alone would give -1.
int PlayService::FastLevel() const { return std::max(1, PlayerLevel() - GameConfig::Instance().CoinBuyDifference); }

int PlayService::PurchaseLevel() const
{
    return std::max(1, PlayerLevel() - GameConfig::Instance().DiamondBuyDifference);
}

double PlayService::CoinPrice(int level) const
{
    const LevelProperty* row = LevelRow(level);
    return row != nullptr ? row->GetCost(MoneyType::Coin) : 0;
}

// Looks for the level with the lowest coin cost per unit earned, up to FastLevel. A cost of 100
// for 4 is 25 and 180 for 9 is 20, so the second wins. On a tie the lower level stays, because
// only a strictly smaller ratio replaces it.
int PlayService::OptimalLevel() const
{
    auto ratio = [this](int level) {
        const LevelProperty* row = LevelRow(level);
        // A missing row, or one that earns nothing, gets an infinite ratio, so it can never beat
        // another level and nothing is divided by zero.
        if (row == nullptr || !(row->perEarn > 0))
            return std::numeric_limits<double>::infinity();
        return row->GetCost(MoneyType::Coin) / row->perEarn;
    };
    int best = 1;
    double bestRatio = ratio(1);
    const int fast = FastLevel();
    for (int level = 2; level <= fast; ++level) {
        const double r = ratio(level);
        if (r < bestRatio) {
            best = level;
            bestRatio = r;
        }
    }
    return best;
}

double PlayService::CurrentPrice() const { return CoinPrice(OptimalLevel()); }

// The lowest price alone, whatever the level earns. PayAndPlace hands it to the dialog that opens
// when the coins do not suffice.
double PlayService::MinPrice() const
{
    double lowest = CoinPrice(1);
    const int fast = FastLevel();
    for (int level = 2; level <= fast; ++level)
        lowest = std::min(lowest, CoinPrice(level));
    return lowest;
}

bool PlayService::NeedsRecycle() const
{
    const GameConfig& config = GameConfig::Instance();
    std::vector<int> levels;
    for (int place = 0; place < config.TotalPlaces; ++place) {
        const CarData* car = GetCarData(place);
        // An empty place, or a box to open, is a way on.
        if (!IsCar(car))
            return false;
        levels.push_back(car->id);
    }
    // Sorting puts equal levels side by side, so 3, 1, 3 becomes 1, 3, 3 and one pass finds the
    // pair. A pair at MaxLevel does not count, since Merge refuses it.
    std::sort(levels.begin(), levels.end());
    for (std::size_t i = 1; i < levels.size(); ++i)
        if (levels[i] == levels[i - 1] && static_cast<float>(levels[i]) < config.MaxLevel)
            return false;
    return !levels.empty();
}

bool PlayService::GetLock(MoveResult operation) const
{
    // An operation that was never locked has no entry and counts as open.
    const auto it = OperationLocks.find(operation);
    return it != OperationLocks.end() && it->second;
}

void PlayService::SetLock(MoveResult operation, bool islock) { OperationLocks[operation] = islock; }

MoveResult PlayService::CheckMove(int source, int target)
{
    // A move is one stored change: the board with what it pays or raises (coins, level, the
    // level's diamonds and their outbox entry, the guide step, the day's counters).
    StoreTransaction action;
    const MoveResult result = ApplyMove(source, target);
    action.Commit();
    return result;
}

MoveResult PlayService::ApplyMove(int source, int target)
{
    CarData* car = GetCarData(source);
    // Only cars off the track are dragged; anything else has nothing to move.
    if (!IsCar(car) || car->effective)
        return MoveResult::Resume;

    // The track and the recycle area are no parking places, so both are handled before the range
    // check further down, which would refuse them.
    if (target == TRACK) {
        if (GetLock(MoveResult::Activate))
            return MoveResult::Resume;
        if (EffectiveCount() >= GameConfig::Instance().MaxEffectiveAmount) {
            if (auto* messages = MessageManager::Instance())
                messages->PopMessage("The road is jammed");
            return MoveResult::Resume;
        }
        // The car stays in the map under its place, which therefore remains taken while it drives.
        car->effective = true;
        SaveCarsData();
        if (auto* player = PlayerService::Instance())
            player->CompletedGuideTrack();
        Play(AudioId::Activate);
        return MoveResult::Activate;
    }

    if (target == RECYCLE) {
        if (GetLock(MoveResult::Recycle))
            return MoveResult::Resume;
        // Looked up and paid before the erase below, after which car points to nothing.
        const LevelProperty* row = LevelRow(car->id);
        if (auto* wallet = ItemService::Instance(); wallet != nullptr && row != nullptr)
            wallet->AddCoins(row->recyclePrice, true);
        mAllCars.erase(source);
        SaveCarsData();
        CountDaily(DailyType::RecycleTimes);
        return MoveResult::Recycle;
    }

    // Outside every parking place (NO_PLACE included) nothing happens.
    if (target == source || target < 0 || target >= GameConfig::Instance().TotalPlaces)
        return MoveResult::Resume;

    CarData* other = GetCarData(target);
    if (other == nullptr) {
        if (GetLock(MoveResult::Move))
            return MoveResult::Resume;
        // Copied before the erase, which destroys what car points to. The key and the index both
        // have to become the target.
        CarData moved = *car;
        moved.index = target;
        mAllCars.erase(source);
        mAllCars.emplace(target, moved);
        SaveCarsData();
        return MoveResult::Move;
    }
    // A box can be neither swapped nor merged, only opened.
    if (!IsCar(other))
        return MoveResult::Resume;
    // Equal levels always end here, so two cars at MaxLevel do not change places either: Merge
    // answers Resume.
    if (other->id == car->id)
        return Merge(source, target);

    // The view keys a running car by its place, so a car on the track must not be moved to another
    // one by a swap.
    if (GetLock(MoveResult::Exchange) || other->effective)
        return MoveResult::Resume;
    // The swap carries the indices along. For places 2 and 5 the entry under 2 now says 5, so both
    // are set back to their keys.
    std::swap(*car, *other);
    car->index = source;
    other->index = target;
    SaveCarsData();
    return MoveResult::Exchange;
}

// The target's car rises by one level and the source's car disappears: two of level 4 leave one of
// level 5 on the target. ApplyMove has made sure that both places hold cars of equal level and
// that they differ.
MoveResult PlayService::Merge(int source, int target)
{
    CarData& merged = mAllCars.at(target);
    // Refused before anything changes, so the answer Resume leaves both cars as they were.
    if (static_cast<float>(merged.id) >= GameConfig::Instance().MaxLevel || merged.effective ||
        GetLock(MoveResult::Merge))
        return MoveResult::Resume;

    // Erasing from a std::map invalidates only the erased entry, so the reference merged stays
    // usable.
    mAllCars.erase(source);
    merged.index = target;
    merged.id += 1;
    const int level = merged.id;
    SaveCarsData();
    CountDaily(DailyType::MergeTimes);
    ++totalMergeTimes;

    auto* player = PlayerService::Instance();
    const int playerLevel = player != nullptr ? player->Level() : 1;
    // Only a level above the player's own pays the upgrade reward. This branch returns early with
    // the jump flag cleared, so a level-up and a jump offer do not fall on the same merge.
    if (player != nullptr && level > playerLevel) {
        // Set before the notices go out, because their handlers compute prices from the player's
        // level.
        player->SetLevel(level);
        const LevelProperty* row = LevelRow(level);
        if (auto* wallet = ItemService::Instance(); wallet != nullptr && row != nullptr)
            wallet->AddReward(MoneyType::Diamond, row->upgradeReward, "Add_Upgrade_" + std::to_string(level), true, 0.5f);
        BackendLink::LogEvent("level_car", std::to_string(level));
        Emit(NoticeEvent::LevelUpdate);
        Emit(NoticeEvent::AssistantUpdate);
        mJumpLevelTag = false;
        CountDaily(DailyType::UpgradeTimes);
        return MoveResult::Merge;
    }

    mJumpLevelTag = false;
    // With the last record at 10 and an interval of 6, merge 16 is the next candidate. The record
    // moves on even if the level test below fails, so the chance is used up and a new interval
    // begins.
    if (totalMergeTimes - lastJumpRecord >= nextJumpInterval) {
        lastJumpRecord = totalMergeTimes;
        RefreshJumpInterval();
        // The car has to be below the player's level, so one jump reaches that level at most: with
        // a player at 8, a car of 7 becomes 8.
        if (static_cast<float>(level) < GameConfig::Instance().MaxLevel && level < playerLevel)
            mJumpLevelTag = true;
    }
    return MoveResult::Merge;
}

void PlayService::BuyCar(int place, int level, MoneyType costType, bool isFast)
{
    // The price (coins, or diamonds with their outbox entry), the purchase record, the car and
    // the day's counters are stored as one: never a price paid without its car.
    StoreTransaction action;
    PayAndPlace(place, level, costType, isFast);
    action.Commit();
}

void PlayService::PayAndPlace(int place, int level, MoneyType costType, bool isFast)
{
    const LevelProperty* row = LevelRow(level);
    // Paying for a car that cannot be placed would lose the money (or the car already there).
    if (row == nullptr || place < 0 || place >= GameConfig::Instance().TotalPlaces || mAllCars.contains(place)) {
        spdlog::error("BuyCar refused: level {} onto place {}", level, place);
        return;
    }
    const bool quickCoins = isFast && costType == MoneyType::Coin;
    // Read before the purchase is recorded, so the buyer pays the current price and the increase
    // applies from the next car on.
    const double price = row->GetCost(costType);
    auto* wallet = ItemService::Instance();
    // Without a wallet the purchase counts as unpaid and no car is placed.
    const bool paid =
        wallet != nullptr && wallet->CostMoney(costType, price, "Cost_Car_" + std::to_string(level), !quickCoins);
    if (!paid) {
        // Only the quick-buy button's coin purchase offers free coins when payment fails.
        if (quickCoins)
            if (auto* dialogs = DialogManager::Instance())
                dialogs->PopDialog(DialogID::FreeCoins, {MinPrice()});
        return;
    }
    mAllCars.emplace(place, CarData(place, PlaceType::Car, level));
    // A level without a record starts at 0, so its first purchase makes the count 1 and raises the
    // next price by one factor.
    ++_PurchaseRecords[level];
    SavePurchaseRecords();
    SaveCarsData();
    // Sent once the car is in the map, because PlayController::OnBuyCar looks it up by the place.
    Emit(NoticeEvent::BuyCar, {static_cast<std::int32_t>(place), static_cast<std::int32_t>(level)});
    if (auto* missions = MissionService::Instance()) {
        missions->CheckTodayMaxFill();
        missions->CountDailyOnce(DailyType::BuyTimes);
    }
    Play(AudioId::Buy);
}

void PlayService::SaveCarsData() { LocalCache::SetString(LocalCache::Cars, CarData::SaveBoard(mAllCars)); }

void PlayService::SavePurchaseRecords() { LocalCache::SetDictionary(LocalCache::PurchaseRecords, _PurchaseRecords); }

double PlayService::SingleEarnSpeed() const
{
    auto* config = ConfigService::Instance();
    if (config == nullptr)
        return 0;
    double sum = 0;
    for (const auto& [place, car] : mAllCars)
        if (car.GetPlaceType() == PlaceType::Car)
            sum += car.PerEarn(config->levelData);
    return sum;
}

double PlayService::TotalEarnSpeed() const { return SingleEarnSpeed() * (IsAccelerationRunning() ? 2 : 1); }

int PlayService::EffectiveCount() const
{
    return static_cast<int>(std::ranges::count_if(mAllCars, [](const auto& entry) { return entry.second.effective; }));
}

void PlayService::RunAcceleration(int duration)
{
    // Replaces the remaining time and does not add to it: 60 seconds started with 30 left give 60.
    mAccelerationRest = static_cast<float>(duration);
    SaveAccelerationRest();
    Play(AudioId::Speedup);
}

// Called when a speed-up starts and when it runs out, not while it counts down; in between
// SaveOnExit stores the time left.
void PlayService::SaveAccelerationRest()
{
    Emit(NoticeEvent::SpeedupUpdate);
    LocalCache::SetFloat(LocalCache::SpeedUpRest, mAccelerationRest);
}

void PlayService::GenerateRandomBox()
{
    // Players below level 2 get no boxes, and a full board gets none either. OnFrame starts the
    // next interval in each case.
    if (PlayerLevel() < 2)
        return;
    const int place = GetEmptyPlace();
    if (place == NO_PLACE)
        return;
    auto* config = ConfigService::Instance();
    const AwardsProperty* award = config != nullptr ? config->awardsData.GetRandomProperty() : nullptr;
    if (award == nullptr)
        return;
    // For a box the third value is the id of its award, not a car level. The BuyCar notice below
    // makes the view through the same path as a purchase.
    mAllCars.emplace(place, CarData(place, PlaceType::Box, award->id));
    SaveCarsData();
    Emit(NoticeEvent::BuyCar, {static_cast<std::int32_t>(place), static_cast<std::int32_t>(award->id)});
}

void PlayService::OpenRandomBox(int place)
{
    const CarData* box = GetCarData(place);
    if (box == nullptr || box->GetPlaceType() != PlaceType::Box)
        return;
    // The award and the box's removal are stored as one: a box pays once, whenever a kill comes.
    StoreTransaction action;
    auto* config = ConfigService::Instance();
    const AwardsProperty* award = config != nullptr ? box->GetAward(config->awardsData) : nullptr;
    const int awardId = box->id;
    if (award != nullptr) {
        if (auto* wallet = ItemService::Instance())
            wallet->AddReward(static_cast<MoneyType>(award->awardsType), BoxAward(*award),
                              "Add_Box_" + std::to_string(awardId), true, 0.5f);
    } else {
        spdlog::error("The box on place {} names award {}, which the award table lacks; removed unpaid", place, awardId);
    }
    // Removed even when its award is unknown, or the box would block the place for good.
    mAllCars.erase(place);
    SaveCarsData();
    // The award pointer is null if the table has no such row, so a listener has to check it.
    Emit(NoticeEvent::OpenRandomBox, {static_cast<std::int32_t>(place), award});
    CountDaily(DailyType::BoxTimes);
    action.Commit();
}

double PlayService::BoxAward(const AwardsProperty& award)
{
    // Only coins are scaled by the lucky factor: 500 coins at a factor of 2 pay 1000, while other
    // kinds pay their plain value.
    if (static_cast<MoneyType>(award.awardsType) != MoneyType::Coin)
        return award.awardsValue;
    const MainService* main = MainService::IsDisposed() ? nullptr : MainService::Instance();
    return static_cast<double>(award.awardsValue) * (main != nullptr ? main->LuckyScale() : 1);
}

void PlayService::CancelEffectiveCar(const CarData& car)
{
    const int place = car.index;
    // Changes the board's own entry, found by index, since the argument may be a copy held by the
    // caller.
    CarData* own = GetCarData(place);
    if (own == nullptr)
        return;
    // Cleared before the notice, whose handler reads the state and the track count from the model.
    own->effective = false;
    SaveCarsData();
    Emit(NoticeEvent::CancelEffectiveCar, {static_cast<std::int32_t>(place)});
    Play(AudioId::Inactivate);
}

void PlayService::JumpLevel(int place)
{
    CarData* car = GetCarData(place);
    if (!IsCar(car))
        return;
    car->id += 1;
    SaveCarsData();
    // Carries only the place; the view reads the new level from the model.
    Emit(NoticeEvent::JumpLevel, {static_cast<std::int32_t>(place)});
}

void PlayService::RefreshJumpInterval()
{
    // Drawn on Load and again after each used interval, so the merges between two candidates vary.
    nextJumpInterval = GameRandom::RangeInt(JUMP_INTERVAL_MIN, JUMP_INTERVAL_MAX + 1);
}

void PlayService::OnFrame(float dt)
{
    if (!initCompleted)
        return;

    // Counted down before the income below, so a payout in the very frame the speed-up ends is
    // already at the single rate. Storage is written only on running out, not every frame.
    if (mAccelerationRest > 0) {
        mAccelerationRest -= dt;
        if (mAccelerationRest <= 0) {
            mAccelerationRest = 0;
            SaveAccelerationRest();
        }
    }

    earnCount -= dt;
    // Pays one second's income, at most once per frame, and starts a new full second.
    if (earnCount <= 0) {
        earnCount = 1;
        const double sum = TotalEarnSpeed();
        if (sum > 0)
            if (auto* wallet = ItemService::Instance())
                wallet->AddCoins(sum, true);
    }

    // A count of 0 means no box is due at all, so a RandomBoxInterval of 0 ends the boxes after
    // the first.
    if (randomBoxCount > 0) {
        randomBoxCount -= dt;
        if (randomBoxCount <= 0) {
            GenerateRandomBox();
            randomBoxCount = static_cast<float>(GameConfig::Instance().RandomBoxInterval);
        }
    }
}

void PlayService::OnFocusChanged(bool focused)
{
    if (!focused)
        SaveOnExit("Went to the background: saving");
}

void PlayService::OnDestroyed() { SaveOnExit("The game quits: saving"); }

void PlayService::SaveOnExit(const char* line)
{
    // Before Load the remaining time is unread; storing it would wipe a running speed-up.
    if (!dataDirty || !initCompleted)
        return;
    dataDirty = false;
    spdlog::info("{}", line);
    // Only the time left needs storing here; the board and the purchase records are saved with
    // each change.
    LocalCache::SetFloat(LocalCache::SpeedUpRest, mAccelerationRest);
}

} // namespace Vornhal
