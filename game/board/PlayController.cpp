/*
 * Builds the board view and keeps it in step with the board model in PlayService. OnCreated looks
 * up the nodes, OnStart fills the displays and waits START_DELAY, and StartBoard then subscribes
 * to notices, reads the track and creates a view per stored entry. From then on model changes
 * arrive as notices that carry a place number, and the handlers look the place up in the model or
 * in the view maps. carItems and runningCars map places to views and have to match the model's
 * places. The remaining speed-up time and the recycle hint are polled in OnFrame.
 */
#include "game/board/PlayController.h"

#include "engine/app/Application.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/routine/Waits.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/board/CarItem.h"
#include "game/board/CarPlace.h"
#include "game/board/GuideController.h"
#include "game/board/PlayService.h"
#include "game/board/RunningCar.h"
#include "game/board/TouchController2D.h"
#include "game/data/CarData.h"
#include "game/data/GameConfig.h"
#include "game/foundation/NoticeEvent.h"
#include "game/foundation/NotificationCenter.h"
#include "game/foundation/TimmerManager.h"
#include "game/foundation/TransformHelper.h"
#include "game/services/PlayerService.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace Vornhal {

namespace {

using GameData::CarData;

// The far edges are compared as x + width and turned back into a size by subtracting the near
// edge. With x 0, width 10 and x 5, width 20 the result is x 0, width 25.
engine::Rect Union(engine::Rect a, engine::Rect b)
{
    const float x = std::min(a.x, b.x);
    const float y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.width, b.x + b.width) - x, std::max(a.y + a.height, b.y + b.height) - y};
}

// A null node gives a null component, so a child that was not found needs no check of its own at
// the call.
template <class T>
T* Optional(const engine::GameObject* node)
{
    return node != nullptr ? node->GetComponent<T>() : nullptr;
}

} // namespace

// Dereferences without a check, so the model has to exist: OnStart returns early without it and
// OnFrame tests IsDisposed first.
PlayService& PlayController::Board() { return *PlayService::Instance(); }

// Without a player service the level counts as 1, which also lets the guide branches for level 1
// run.
int PlayController::PlayerLevel()
{
    auto* player = PlayerService::Instance();
    return player != nullptr ? player->Level() : 1;
}

void PlayController::Register(engine::ComponentRegistry& registry)
{
    registry.Register<PlayController>("PlayController")
        .Bind("carTemplate", &PlayController::carTemplate)
        .Bind("boxTemplate", &PlayController::boxTemplate)
        .Bind("runningCarTemplate", &PlayController::runningCarTemplate)
        .Bind("endIndex", &PlayController::endIndex)
        .Bind("mergeEffectTime", &PlayController::mergeEffectTime);
}

PlayController* PlayController::Instance() { return sInstance.Get(); }

void PlayController::OnCreated()
{
    sInstance = this;
    playPanel = RequireChild("PlayPanel");
    fixContainer = &Object();
    // A place's number is its position in this vector, which GetPlace and TrySelected index
    // directly, so the children are collected in the order Place0, Place1 and on to TotalPlaces -
    // 1.
    for (int i = 0; i < GameConfig::Instance().TotalPlaces; ++i)
        if (auto* place = Require<CarPlace>("PlayPanel/Place" + std::to_string(i)))
            carPlaces.push_back(place);
    recycleArea = RequireChild("PlayPanel/recycleArea");
    recycleValue = Require<engine::Label>("PlayPanel/recycleArea/recycleValue");
    recycleHint = RequireChild("PlayPanel/recycleHint");
    buttonBuy = RequireChild("PlayPanel/buttonBuy");
    optimalLevel = Require<engine::Label>("PlayPanel/buttonBuy/optimalLevel");
    optimalCost = Require<engine::Label>("PlayPanel/buttonBuy/optimalCost");
    optimalCar = Require<engine::Image>("PlayPanel/buttonBuy/optimalCar");
    totalEarnSpeed = Require<engine::Label>("PlayPanel/EarnPill/totalEarnSpeed");
    inSpeedup = RequireChild("PlayPanel/inSpeedup");
    speedupCount = Require<engine::Label>("PlayPanel/inSpeedup/speedupCount");
    speedupEffect = Require<engine::ParticleEmitter>("PlayPanel/speedupEffect");
    mergeEffect = Require<engine::ParticleEmitter>("PlayPanel/mergeEffect");
    carRoot = RequireChild("PlayPanel/carRoot");
    cursor = RequireChild("PlayPanel/cursor");
    cursorShow = Require<engine::Image>("PlayPanel/cursor/Show");
    track = RequireChild("PlayPanel/Track");
    pathRoot = RequireChild("PlayPanel/Track/pathRoot");
    runningRoot = RequireChild("PlayPanel/Track/runningRoot");
    trackStart = RequireChild("PlayPanel/Track/trackStart");
    effectiveValue = Require<engine::Label>("PlayPanel/Track/TrackPill/effectiveValue");
}

void PlayController::OnStart()
{
    if (auto* button = Optional<engine::Button>(buttonBuy))
        button->AddClickListener([this] { OnClickBuy(); });
    if (playPanel != nullptr)
        TransformHelper::FixedSize(*playPanel, fixContainer->Transform().RectSize(), false);
    // A board without its model (a template viewed alone) stays empty.
    if (PlayService::Instance() == nullptr)
        return;
    // Filled at once from the model, so that the labels do not show the template's texts during
    // the delay below.
    OnCarUpdate();
    UpdateSpeedup();
    OnUpdatePrice();
    OnUpdateEffectiveValue();
    // The view is passed as a parameter and not captured: a coroutine copies its parameters into
    // its own frame, while captures live in the lambda object, which is gone when the routine
    // resumes after the wait.
    StartRoutine([](PlayController* self) -> engine::Routine {
        co_await engine::WaitSeconds(START_DELAY);
        self->StartBoard();
    }(this));
}

void PlayController::OnDestroyed()
{
    // Another view may have taken the slot in its own OnCreated; clearing it regardless would make
    // that one unreachable through Instance().
    if (sInstance.Get() == this)
        sInstance = nullptr;
    // A view destroyed during START_DELAY has not subscribed yet. Otherwise each pair given to On
    // is taken back here, or the centre would keep handlers to a dead object; a notice added in
    // RegisterNotices needs its Off here.
    if (mRegistered)
        if (auto* center = NotificationCenter::Instance()) {
            center->Off(NoticeEvent::BuyCar, {this, &PlayController::OnBuyCar});
            center->Off(NoticeEvent::OpenRandomBox, {this, &PlayController::OnOpenRandomBox});
            center->Off(NoticeEvent::LevelUpdate, {this, &PlayController::OnLevelUpdate});
            center->Off(NoticeEvent::SpeedupUpdate, {this, &PlayController::OnSpeedupUpdate});
            center->Off(NoticeEvent::JumpLevel, {this, &PlayController::OnJumpLevel});
            center->Off(NoticeEvent::CancelEffectiveCar, {this, &PlayController::OnCancelEffectiveCar});
        }
}

void PlayController::RegisterNotices()
{
    auto* center = NotificationCenter::Instance();
    // The flag keeps a second call from subscribing again, and it stays false without a centre, so
    // OnDestroyed then has nothing to undo.
    if (center == nullptr || mRegistered)
        return;
    mRegistered = true;
    center->On(NoticeEvent::BuyCar, {this, &PlayController::OnBuyCar});
    center->On(NoticeEvent::OpenRandomBox, {this, &PlayController::OnOpenRandomBox});
    center->On(NoticeEvent::LevelUpdate, {this, &PlayController::OnLevelUpdate});
    center->On(NoticeEvent::SpeedupUpdate, {this, &PlayController::OnSpeedupUpdate});
    center->On(NoticeEvent::JumpLevel, {this, &PlayController::OnJumpLevel});
    center->On(NoticeEvent::CancelEffectiveCar, {this, &PlayController::OnCancelEffectiveCar});
}

void PlayController::StartBoard()
{
    RegisterNotices();
    // Has to run before a running car is made, since CreateRunningCar hands pathPoints and
    // trackLen on to it.
    InitTrack();
    for (std::size_t i = 0; i < carPlaces.size(); ++i)
        carPlaces[i]->SetPlace(static_cast<int>(i));
    engine::Handle<PlayController> self = this;
    // The keys are copied first, so the loop below holds no iterator into the model's map while it
    // creates views.
    std::vector<int> places;
    for (const auto& [place, car] : Board().AllCars())
        places.push_back(place);
    for (const int place : places) {
        CarData& car = *Board().GetCarData(place);
        CreateCar(car);
        if (car.GetPlaceType() != PlaceType::Car || !car.effective)
            continue;
        // A stored track car starts driving after its own phase, if it is still on the track then.
        const int at = place;
        // The callback keeps a handle and the place number, not the car: by then the view may be
        // gone, or the car taken off the track and moved. The contains check leaves a car alone
        // that was sent out again in the meantime and already drives.
        TimmerManager::Instance()->CallDelay(car.Count(), [self, at] {
            PlayController* view = self.Get();
            const CarData* data = view != nullptr ? Board().GetCarData(at) : nullptr;
            if (data != nullptr && data->effective && !view->runningCars.contains(at))
                view->CreateRunningCar(*data);
        });
    }
    if (auto* touch = TouchController2D::Instance()) {
        touch->SetCursor(cursor);
        touch->SetTouchRoot(&Object());
        touch->TryOpenTouch();
    }
    // Until this is set OnPointerDown ignores presses and the recycle hint stays hidden; the guide
    // is checked only once the board is ready.
    mStarted = true;
    if (GuideController* guide = GuideController::Instance())
        guide->CheckGuide();
}

engine::Vec2 PlayController::GetPlace(int place) const
{
    // Targets that are no parking place, such as the track's 999 or -1, give the view's own
    // position instead of an index out of range.
    if (place < 0 || place >= static_cast<int>(carPlaces.size()))
        return Transform().WorldPosition();
    return carPlaces[static_cast<std::size_t>(place)]->ItemPlace();
}

void PlayController::CreateCar(const CarData& data)
{
    // A place has at most one view, so calling this for an occupied place replaces the old one.
    RemoveCar(data.index);
    const bool box = data.GetPlaceType() == PlaceType::Box;
    auto made = App().Templates().Instantiate(box ? boxTemplate : carTemplate, carRoot);
    CarItem* view = made.root != nullptr ? made.root->GetComponent<CarItem>() : nullptr;
    if (view == nullptr) {
        spdlog::error("board: no car view from {}", box ? boxTemplate : carTemplate);
        // A template may load and still lack the CarItem component; its root is in no map, so
        // nothing else would remove it.
        if (made.root != nullptr)
            made.root->Destroy();
        return;
    }
    view->UpdateData(data);
    // Keyed by the entry's own index, which therefore has to equal its key in the model's map;
    // PlayService restores that on Load and on each move.
    carItems[data.index] = view;
    if (!box && PlayerLevel() <= 1)
        if (GuideController* guide = GuideController::Instance())
            guide->RecordMergePlace(view->Center());
}

void PlayController::RemoveCar(int place)
{
    const auto it = carItems.find(place);
    if (it == carItems.end())
        return;
    // A view that goes away while it is being dragged must not stay selected. TryReleasePlace then
    // finds no selection and returns.
    if (selectedItem == it->second)
        selectedItem = nullptr;
    it->second->Object().Destroy();
    carItems.erase(it);
}

void PlayController::OnFrame(float /*dt*/)
{
    // Both updates below read the model, which may be disposed of before this view.
    if (PlayService::IsDisposed())
        return;
    UpdateSpeedup();
    UpdateRecycleHint();
}

void PlayController::GetTrackGuidePlaces(engine::GameObject*& car, engine::GameObject*& trackPoint) const
{
    // The map is ordered by place, so this is the view on the lowest occupied place; a box counts
    // too, since CreateCar stores both kinds here.
    car = carItems.empty() ? nullptr : carItems.begin()->second->Center();
    trackPoint = trackStart;
}

engine::GameObject* PlayController::BuyButton() const { return buttonBuy; }

bool PlayController::RecycleHintShown() const { return recycleHint != nullptr && recycleHint->ActiveSelf(); }

engine::Rect PlayController::PlacesArea(bool withTrack) const
{
    // Starts from a real rect, because a zero rect would stretch the union to the origin.
    engine::Rect area = carPlaces.empty() ? Transform().WorldRect() : carPlaces.front()->Transform().WorldRect();
    for (const CarPlace* place : carPlaces)
        area = Union(area, place->Transform().WorldRect());
    if (withTrack && track != nullptr)
        area = Union(area, track->Transform().WorldRect());
    return area;
}

void PlayController::OnBuyCar(const NoticeArgs& args)
{
    const auto* place = NoticeArg<std::int32_t>(args, 0);
    // PlayService sends this notice for a new random box as well, and CreateCar picks the template
    // by the entry's type. Without a place or an entry no view is made, but the texts are still
    // refreshed.
    if (const CarData* data = place != nullptr ? Board().GetCarData(*place) : nullptr)
        CreateCar(*data);
    OnCarUpdate();
    // A purchase from the shop raises that level's price too, which may change the best buy.
    OnUpdatePrice();
}

void PlayController::OnOpenRandomBox(const NoticeArgs& args)
{
    // The model has already erased the box when this arrives, so only its view is left to remove.
    if (const auto* place = NoticeArg<std::int32_t>(args, 0))
        RemoveCar(*place);
}

// A higher player level can raise FastLevel, which widens the range that OptimalLevel searches.
void PlayController::OnLevelUpdate(const NoticeArgs& /*args*/) { OnUpdatePrice(); }

void PlayController::OnSpeedupUpdate(const NoticeArgs& /*args*/)
{
    // This refreshes the earnings only when the badge turns on or off; the call after it covers a
    // notice that changes neither.
    UpdateSpeedup();
    OnCarUpdate();
}

void PlayController::OnJumpLevel(const NoticeArgs& args)
{
    const auto* place = NoticeArg<std::int32_t>(args, 0);
    const CarData* data = place != nullptr ? Board().GetCarData(*place) : nullptr;
    const auto it = place != nullptr ? carItems.find(*place) : carItems.end();
    // The existing view takes the new level, so its object and a selection pointing to it stay
    // valid.
    if (data != nullptr && it != carItems.end())
        it->second->UpdateData(*data);
    OnCarUpdate();
}

void PlayController::OnCancelEffectiveCar(const NoticeArgs& args)
{
    const auto* place = NoticeArg<std::int32_t>(args, 0);
    if (place == nullptr)
        return;
    // The model clears the effective flag before it sends this notice, so the state and the count
    // below are read after the change.
    if (const auto it = carItems.find(*place); it != carItems.end())
        it->second->UpdateState();
    // Does nothing for a stored car that was still waiting for its delayed start; the callback in
    // StartBoard then sees the cleared flag and starts no car.
    RemoveRunningCar(*place);
    OnUpdateEffectiveValue();
}

} // namespace Vornhal
