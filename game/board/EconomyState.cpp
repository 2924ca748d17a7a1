/*
 * Gathers a JSON snapshot of the wallet, the player, the board and the board's view. Services are
 * tested with IsDisposed before Instance is called, and an absent one yields neutral values such
 * as zero coins or level 1. The offers, prices and purchase records are written only while
 * PlayService exists, so a reader must allow for those keys being absent; board and speedupRest
 * are present either way.
 */
#include "game/board/EconomyState.h"

#include "game/board/GuideController.h"
#include "game/board/PlayController.h"
#include "game/board/PlayService.h"
#include "game/services/ItemService.h"
#include "game/services/PlayerService.h"

#include <nlohmann/json.hpp>

namespace Vornhal {

nlohmann::json EconomyState()
{
    nlohmann::json state;
    const bool wallet = !ItemService::IsDisposed();
    state["coins"] = wallet ? ItemService::Instance()->Coins() : 0.0;
    state["diamonds"] = wallet ? ItemService::Instance()->Diamonds() : 0.0;

    const PlayerService* player = PlayerService::IsDisposed() ? nullptr : PlayerService::Instance();
    state["level"] = player != nullptr ? player->Level() : 1;
    state["offlineEarn"] = player != nullptr ? player->mOfflineEarn : 0;
    state["guidePassed"] = player != nullptr && player->GuidePassed();

    // Starts as an explicit array, so an empty board is written as [] and not as null.
    nlohmann::json board = nlohmann::json::array();
    float speedupRest = 0;
    if (!PlayService::IsDisposed()) {
        const PlayService& service = *PlayService::Instance();
        for (const auto& [place, car] : service.AllCars())
            board.push_back({{"index", car.index}, {"placeType", car.placeType}, {"id", car.id}, {"effective", car.effective}});
        speedupRest = service.AccelerationRest();
        // What the shop and the quick-buy button offer, for scripted players.
        state["quickBuy"] = {{"level", service.OptimalLevel()}, {"price", service.CurrentPrice()}};
        state["minPrice"] = service.MinPrice();
        state["fastLevel"] = service.FastLevel();
        state["purchaseLevel"] = service.PurchaseLevel();
        state["earnSpeed"] = service.SingleEarnSpeed();
        // JSON object keys are text, so the level is converted: seven purchases at level 3 become
        // "3": 7.
        nlohmann::json records = nlohmann::json::object();
        for (const auto& [level, count] : service.PurchaseRecords())
            records[std::to_string(level)] = count;
        state["purchaseRecords"] = std::move(records);
        state["needsRecycle"] = service.NeedsRecycle();
    }
    state["board"] = std::move(board);
    state["speedupRest"] = speedupRest;

    // The board's view: the places whose cars drive round the track, the tutorial's step (0: none).
    nlohmann::json running = nlohmann::json::array();
    // The view is looked up separately from the service, since either can exist without the other;
    // without a view the list stays empty.
    if (const PlayController* view = PlayController::Instance())
        for (const auto& [place, car] : view->RunningCars())
            running.push_back(place);
    state["runningCars"] = std::move(running);
    const PlayController* shown = PlayController::Instance();
    state["recycleHint"] = shown != nullptr && shown->RecycleHintShown();
    const GuideController* guide = GuideController::Instance();
    // Written as the number of the Step value, so ThirdTrack gives 3, while no guide and
    // Step::None both give 0.
    state["guideStep"] = guide != nullptr ? static_cast<int>(guide->CurrentStep()) : 0;
    return state;
}

} // namespace Vornhal
