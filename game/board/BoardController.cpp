/*
 * Shows the board as text and colours and turns pointer input into calls on PlayService, which
 * holds the board's records. DropTargetAt maps a point to a target for presses, releases and taps
 * alike. A drag runs from OnPointerDown, which picks the source, through OnDrag, which moves the
 * ghost, to OnEndDrag, which asks for the move; mDragSource carries the source between them.
 * Refresh redraws from the records after an action and again every late frame, so changes made
 * elsewhere appear too.
 */
#include "game/board/BoardController.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/board/PlayService.h"
#include "game/data/GameConfig.h"
#include "game/foundation/MathEx.h"
#include "game/services/AudioManager.h"
#include "game/ui/framework/MessageManager.h"

#include <string>

namespace Vornhal {

namespace {

constexpr engine::Color kEmpty{255, 255, 255, 110};
constexpr engine::Color kCar{255, 214, 120, 255};
constexpr engine::Color kTrackCar{140, 205, 255, 255};
constexpr engine::Color kBox{255, 150, 170, 255};

// A missing or inactive node never matches, so hidden targets cannot receive a drop.
bool Inside(const engine::GameObject* node, engine::Vec2 point)
{
    return node != nullptr && node->ActiveInHierarchy() && node->Transform().ContainsWorldPoint(point);
}

} // namespace

void BoardController::Register(engine::ComponentRegistry& registry)
{
    registry.Register<BoardController>("BoardController");
}

void BoardController::OnCreated()
{
    for (int i = 0; i < PLACE_COUNT; ++i) {
        const std::string name = "Place" + std::to_string(i);
        mPlaces[i] = RequireChild(name);
        mImages[i] = Require<engine::Image>(name);
        mTexts[i] = Require<engine::Label>(name + "/Text");
    }
    mTrack = RequireChild("Track");
    mRecycle = RequireChild("recycleArea");
    buttonBuy = Require<engine::Button>("buttonBuy");
    mBuyText = Require<engine::Label>("buttonBuy/Text");
    dragGhost = RequireChild("dragGhost");
    mGhostText = Require<engine::Label>("dragGhost/Text");
}

void BoardController::OnStart()
{
    if (buttonBuy != nullptr)
        buttonBuy->AddClickListener([this] { OnClickBuy(); });
}

int BoardController::DropTargetAt(engine::Vec2 point) const
{
    // Bounded by both the view's array and the configuration: with TotalPlaces at 8, only places 0
    // to 7 are targets, and a larger value than PLACE_COUNT cannot run past mPlaces.
    const int places = std::min(PLACE_COUNT, GameConfig::Instance().TotalPlaces);
    // Places are tested first, then the track, then the recycle area, so where they overlap the
    // earlier one wins.
    for (int i = 0; i < places; ++i)
        if (Inside(mPlaces[i], point))
            return i;
    if (Inside(mTrack, point))
        return PlayService::TRACK;
    if (Inside(mRecycle, point))
        return PlayService::RECYCLE;
    return PlayService::NO_PLACE;
}

void BoardController::OnPointerDown(const engine::PointerEvent& e)
{
    // Cleared first, so a press on anything that cannot be dragged leaves no source from an
    // earlier gesture.
    mDragSource = -1;
    const int place = DropTargetAt(e.position);
    const auto* car = place >= 0 ? PlayService::Instance()->GetCarData(place) : nullptr;
    // Boxes and cars already on the track are left out; for them the later drag calls do nothing.
    if (car != nullptr && car->GetPlaceType() == PlaceType::Car && !car->effective)
        mDragSource = place;
}

void BoardController::OnDrag(const engine::PointerEvent& e)
{
    if (mDragSource < 0 || dragGhost == nullptr || mGhostText == nullptr)
        return;
    // The ghost appears with the first drag event, not with the press, so a plain tap never shows
    // it. Its text is copied once, at that moment.
    if (!dragGhost->ActiveSelf()) {
        mGhostText->SetText(mTexts[mDragSource] != nullptr ? mTexts[mDragSource]->Text() : "");
        dragGhost->SetActive(true);
    }
    dragGhost->Transform().SetWorldPosition(e.position);
}

int BoardController::EndDrag()
{
    // Saved before the reset because the caller still needs it. The cancel path ends here too, so
    // a cancelled drag hides the ghost without moving anything.
    const int source = mDragSource;
    mDragSource = -1;
    if (dragGhost != nullptr)
        dragGhost->SetActive(false);
    return source;
}

void BoardController::OnEndDrag(const engine::PointerEvent& e)
{
    const int source = EndDrag();
    if (source < 0)
        return;
    // The release point may be no target at all; NO_PLACE is passed on as it is and CheckMove
    // decides the outcome.
    const MoveResult result = PlayService::Instance()->CheckMove(source, DropTargetAt(e.position));
    if (result == MoveResult::Merge)
        if (auto* audio = AudioManager::Instance())
            audio->PlaySFX(AudioId::Merge);
    Refresh();
}

void BoardController::OnPointerClick(const engine::PointerEvent& e)
{
    const int place = DropTargetAt(e.position);
    auto& board = *PlayService::Instance();
    const auto* occupant = place >= 0 ? board.GetCarData(place) : nullptr;
    if (occupant == nullptr)
        return;
    // A box is opened, a car on the track is taken off it; a tap on a parked car changes nothing.
    if (occupant->GetPlaceType() == PlaceType::Box)
        board.OpenRandomBox(place);
    else if (occupant->effective)
        board.CancelEffectiveCar(*occupant);
    Refresh();
}

void BoardController::OnClickBuy()
{
    auto& board = *PlayService::Instance();
    const int place = board.GetEmptyPlace();
    // Checked before buying, so with a full board the player gets a message and BuyCar is not
    // called.
    if (place == PlayService::NO_PLACE) {
        if (auto* messages = MessageManager::Instance())
            messages->PopMessage("There is no empty place!");
        return;
    }
    board.BuyCar(place, board.OptimalLevel(), MoneyType::Coin, true);
    Refresh();
}

void BoardController::OnLateFrame(float /*dt*/) { Refresh(); }

void BoardController::Refresh()
{
    // Late frames can still arrive once the service is disposed, and Instance() must not be used
    // then.
    if (PlayService::IsDisposed())
        return;
    const auto& board = *PlayService::Instance();
    for (int i = 0; i < PLACE_COUNT; ++i) {
        if (mTexts[i] == nullptr || mImages[i] == nullptr)
            continue;
        const auto* occupant = board.GetCarData(i);
        std::string text;
        engine::Color color = kEmpty;
        if (occupant != nullptr && occupant->GetPlaceType() == PlaceType::Box) {
            text = "Gift";
            color = kBox;
        } else if (occupant != nullptr) {
            text = "Lv " + std::to_string(occupant->id) + (occupant->effective ? "\nDriving" : "");
            color = occupant->effective ? kTrackCar : kCar;
        }
        // Text is set only when it differs, since this runs every frame and the label would
        // otherwise be rewritten each time.
        if (mTexts[i]->Text() != text)
            mTexts[i]->SetText(text);
        mImages[i]->SetColor(color);
    }
    if (mBuyText != nullptr) {
        const std::string text = "Buy Lv " + std::to_string(board.OptimalLevel()) + "  " +
                                 MathEx::FormatDouble(board.CurrentPrice());
        if (mBuyText->Text() != text)
            mBuyText->SetText(text);
    }
}

} // namespace Vornhal
