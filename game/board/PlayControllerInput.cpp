// The board view's input: the pointer, a car picked up and dropped (and what the drop did), the
// quick-buy button.
#include "game/board/PlayController.h"

#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "game/board/CarItem.h"
#include "game/board/GuideController.h"
#include "game/board/PlayService.h"
#include "game/board/TouchController2D.h"
#include "game/data/CarData.h"
#include "game/data/ConfigService.h"
#include "game/data/LevelProperty.h"
#include "game/display/DialogManager.h"
#include "game/display/MessageManager.h"
#include "game/foundation/MathEx.h"
#include "game/foundation/TimmerManager.h"
#include "game/foundation/TransformHelper.h"
#include "game/services/AudioManager.h"
#include "game/services/PlayerService.h"

#include <spdlog/spdlog.h>

#include <cstdint>

namespace Vornhal {

namespace {

using GameData::CarData;

} // namespace

// Picks up only a parked car that has a view: boxes, cars on the track, empty places and numbers
// off the board are refused. The model is not touched here; selectedItem holds the car until
// TryReleasePlace has judged the drop.
bool PlayController::TrySelected(int place)
{
    if (place < 0 || place >= static_cast<int>(carPlaces.size()))
        return false;
    const CarData* data = Board().GetCarData(place);
    const auto it = carItems.find(place);
    if (data == nullptr || data->GetPlaceType() != PlaceType::Car || data->effective || it == carItems.end())
        return false;
    selectedItem = it->second;
    selectedItem->SetSelected(true);
    if (cursorShow != nullptr)
        cursorShow->SetSprite(selectedItem->ShowSprite());
    SetDragUi(true);
    auto* config = ConfigService::Instance();
    const LevelProperty* row = config != nullptr ? config->levelData.GetLevelProperty(data->id) : nullptr;
    // The label shows what dropping on the recycle area would pay for this level, or 0 if the
    // level has no row.
    SetText(recycleValue, MathEx::FormatDouble(row != nullptr ? row->recyclePrice : 0, 3));
    return true;
}

// The recycle area and the buy button are shown in turn: one while a car is held, the other at
// rest.
void PlayController::SetDragUi(bool dragging)
{
    if (recycleArea != nullptr)
        recycleArea->SetActive(dragging);
    if (buttonBuy != nullptr)
        buttonBuy->SetActive(!dragging);
}

// Asks the model first and then brings the views in line with its answer, so by the time a case
// runs the model already holds the new state. carItems has to get the same change of keys as the
// model's map.
void PlayController::TryReleasePlace(int target)
{
    // A local copy, because RemoveCar clears selectedItem when the dragged view is the one it
    // destroys.
    CarItem* item = selectedItem;
    if (item == nullptr)
        return;
    SetDragUi(false);
    item->SetSelected(false);
    // Taken before the move, since the old place is still needed as a key after the item has
    // received its new data.
    const int source = item->Index();
    const MoveResult result = Board().CheckMove(source, target);
    switch (result) {
    case MoveResult::Move:
        // From place 3 to an empty place 5 the entry under 3 goes and the same view is stored
        // under 5, then reads the model's entry 5.
        carItems.erase(source);
        carItems[target] = item;
        item->UpdateData(*Board().GetCarData(target));
        break;
    case MoveResult::Exchange: {
        // Both views keep their objects and trade keys; each then reads the entry of its new
        // place.
        CarItem* other = carItems[target];
        carItems[target] = item;
        carItems[source] = other;
        item->UpdateData(*Board().GetCarData(target));
        if (other != nullptr)
            other->UpdateData(*Board().GetCarData(source));
        break;
    }
    case MoveResult::Merge: {
        // The view on the target place survives and shows the raised level, while the dragged one
        // is destroyed. item is dangling after RemoveCar and must not be used further down.
        CarItem* merged = carItems[target];
        if (merged != nullptr)
            merged->UpdateData(*Board().GetCarData(target));
        RemoveCar(source);
        if (auto* audio = AudioManager::Instance())
            audio->PlaySFX(AudioId::Merge);
        if (mergeEffect != nullptr && merged != nullptr) {
            mergeEffect->Object().Transform().SetWorldPosition(merged->Center()->Transform().WorldPosition());
            mergeEffect->Object().SetActive(true);
            TransformHelper::PlayParticle(mergeEffect->Object());
            // The view may be destroyed before mergeEffectTime is over, so the callback holds a
            // handle and not this.
            engine::Handle<PlayController> self = this;
            TimmerManager::Instance()->CallDelay(mergeEffectTime, [self] {
                if (PlayController* view = self.Get())
                    view->HideMergeEffect();
            });
        }
        OnCarUpdate();
        // The model raises this flag during CheckMove. It is cleared on reading, so one merge
        // opens the dialog once.
        if (Board().mJumpLevelTag) {
            Board().mJumpLevelTag = false;
            spdlog::info("Level jump: {}", target);
            if (auto* dialogs = DialogManager::Instance())
                dialogs->PopDialog(DialogID::Upgrade, {static_cast<std::int32_t>(target)});
        }
        break;
    }
    case MoveResult::Recycle:
        RemoveCar(source);
        OnCarUpdate();
        break;
    case MoveResult::Activate: {
        // A car on the track keeps its place and its board view; the running car is a second
        // object beside it.
        item->UpdateState();
        if (const CarData* data = Board().GetCarData(source))
            CreateRunningCar(*data);
        OnUpdateEffectiveValue();
        auto* player = PlayerService::Instance();
        if (player != nullptr && !player->GuidePassed())
            if (GuideController* guide = GuideController::Instance())
                guide->CheckFirstClick();
        break;
    }
    // The model changed nothing, so deselecting the item above was all there is to do.
    case MoveResult::Resume:
        break;
    }
    selectedItem = nullptr;
}

void PlayController::OnClickBuy()
{
    PlayService& board = Board();
    // Checked here to tell the player, because BuyCar only logs an occupied or invalid place.
    const int place = board.GetEmptyPlace();
    if (place == PlayService::NO_PLACE) {
        if (auto* messages = MessageManager::Instance())
            messages->PopMessage("There is no empty place!");
        return;
    }
    // No view is created here: a successful purchase sends the BuyCar notice, and OnBuyCar makes
    // the view from the model's entry.
    board.BuyCar(place, board.OptimalLevel(), MoneyType::Coin, true);
    // A purchase raises the price of its level, so both the amount and the best level may differ
    // now.
    OnUpdatePrice();
    if (PlayerLevel() <= 1)
        if (GuideController* guide = GuideController::Instance())
            guide->CheckFirstClick();
}

void PlayController::HideMergeEffect()
{
    if (mergeEffect == nullptr)
        return;
    // The effect can consist of several emitters, and each one found is stopped before the whole
    // object is switched off.
    for (auto* emitter : TransformHelper::SearchComponents<engine::ParticleEmitter>(mergeEffect->Object()))
        emitter->Stop(true);
    mergeEffect->Object().SetActive(false);
}

void PlayController::OnPointerDown(const engine::PointerEvent& e)
{
    // Before StartBoard has finished there are no views to pick up, so a press is dropped.
    if (mStarted)
        if (auto* touch = TouchController2D::Instance())
            touch->Press(e.position);
}

void PlayController::OnDrag(const engine::PointerEvent& e)
{
    if (auto* touch = TouchController2D::Instance())
        touch->Move(e.position);
}

void PlayController::OnPointerUp(const engine::PointerEvent& e)
{
    if (auto* touch = TouchController2D::Instance())
        touch->Release(e.position);
}

void PlayController::OnPointerCancel()
{
    // The press was taken away: the car goes back to its place.
    if (auto* touch = TouchController2D::Instance(); touch != nullptr && touch->Dragging())
        touch->Release({-1e6f, -1e6f});
}

} // namespace Vornhal
