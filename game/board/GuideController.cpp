/*
 * Leads a new player through three steps, written as a chain of routines in which each awaits the
 * next once its goal is met. CheckGuide picks the entry point from the player's level, the track
 * flag and the cars on the board. The board feeds the steps from outside through RecordMergePlace
 * and CheckFirstClick, and the routines poll for those results. The steps share one overlay, one
 * finger, the board's locks and a count on the touch mask, so what a step takes must be given back
 * or handed on to the next.
 */
#include "game/board/GuideController.h"

#include "engine/anim/Animator.h"
#include "engine/routine/Waits.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "game/board/PlayController.h"
#include "game/board/PlayService.h"
#include "game/board/ScreenLayer.h"
#include "game/board/TouchController2D.h"
#include "game/data/Types.h"
#include "game/foundation/TransformHelper.h"
#include "game/services/PlayerService.h"

namespace Vornhal {

namespace {

// Without a player service the level reads as 1, the same as for a new player.
int PlayerLevel()
{
    auto* player = PlayerService::Instance();
    return player != nullptr ? player->Level() : 1;
}

bool Passed()
{
    auto* player = PlayerService::Instance();
    return player != nullptr && player->GuidePassed();
}

// Changes the count by a difference instead of setting a value, so masks held by others keep their
// share.
void AddTouchMask(int delta)
{
    if (auto* touch = TouchController2D::Instance())
        touch->SetMaskCount(touch->MaskCount() + delta);
}

void Lock(MoveResult operation, bool on)
{
    if (auto* board = PlayService::Instance())
        board->SetLock(operation, on);
}

} // namespace

void GuideController::Register(engine::ComponentRegistry& registry)
{
    registry.Register<GuideController>("GuideController");
}

GuideController* GuideController::Instance() { return sInstance.Get(); }

void GuideController::OnCreated()
{
    sInstance = this;
    canvas = RequireChild("canvas");
    touchMask = RequireChild("canvas/touchMask");
    // The panels are required here but not kept; SetPanel finds them again by name.
    for (const char* panel : {"left", "right", "top", "bottom"})
        RequireChild(std::string("canvas/touchMask/") + panel);
    toucher = RequireChild("canvas/toucher");
    finger = Require<engine::Animator>("canvas/finger");
}

void GuideController::OnStart()
{
    // The overlay covers the whole screen, the bars included.
    ScreenLayer::LiftAboveScene(Object());
}

void GuideController::OnDestroyed()
{
    if (sInstance.Get() == this)
        sInstance = nullptr;
    // The count lives in TouchController2D, so a guide destroyed in the middle of step 1 has to
    // hand back its share.
    ReleaseTouchMask();
}

void GuideController::OnLateFrame(float /*dt*/)
{
    // A step that is done lets go of the screen in the frame it is done in; its routine then
    // lifts the locks and moves on in the next frame.
    const bool done = (mStep == Step::SecondMerge && PlayerLevel() > 1) || (mStep == Step::ThirdTrack && Passed());
    // The check on the canvas keeps this to one call, as mStep stays the same until the routine
    // resumes.
    if (done && canvas->ActiveSelf())
        HideOverlay();
}

bool GuideController::CheckGuide()
{
    // At level 1 the cars decide: one car of id 1 starts step 1, two of them start step 2, and a
    // car with an id above 1 means no step is due. Boxes do not count. PlayService must exist by
    // now.
    if (PlayerLevel() <= 1) {
        int cars = 0;
        for (const auto& [place, car] : PlayService::Instance()->AllCars()) {
            if (car.GetPlaceType() != PlaceType::Car)
                continue;
            if (car.id > 1)
                return true;
            ++cars;
        }
        StartRoutine(cars < 2 ? GuideFirstClick() : GuideSecondMerge());
        return false;
    }
    if (Passed())
        return true;
    StartRoutine(GuideThirdTrack());
    return false;
}

// Counts the cars in the model, boxes excluded. The flag is what GuideFirstClick waits for, and it
// also makes the release below happen only once.
void GuideController::CheckFirstClick()
{
    int cars = 0;
    for (const auto& [place, car] : PlayService::Instance()->AllCars())
        if (car.GetPlaceType() == PlaceType::Car)
            ++cars;
    if (cars > 1 && !mFirstClicked) {
        mFirstClicked = true;
        // Drags come back at once, not a frame later when the step's routine resumes.
        ReleaseTouchMask();
        HideOverlay();
    }
}

// mMasking records whether this guide holds a count. Several paths call this for the same step,
// and only the first may lower the count.
void GuideController::ReleaseTouchMask()
{
    if (!mMasking)
        return;
    mMasking = false;
    AddTouchMask(-1);
}

// With cars A, B and C recorded in turn, the start is A and the end is C, since later calls
// overwrite the end.
void GuideController::RecordMergePlace(engine::GameObject* place)
{
    if (secondStart.Get() == nullptr)
        secondStart = place;
    else
        secondEnd = place;
}

engine::Routine GuideController::GuideFirstClick()
{
    mStep = Step::FirstClick;
    ShowOverlay("Click");
    PlayController* board = PlayController::Instance();
    engine::GameObject* button = board != nullptr ? board->BuyButton() : nullptr;
    if (button != nullptr) {
        const engine::Rect area = button->Transform().WorldRect();
        // The middle of the button: for a rect at (100, 200) of 80 by 40 this is (140, 220).
        // SetTouchMask also expects the hole's centre, not its corner.
        finger->Object().Transform().SetWorldPosition(area.Min() + engine::Vec2{area.width, area.height} * 0.5f);
        SetTouchMask(area.Min() + engine::Vec2{area.width, area.height} * 0.5f, {area.width, area.height});
    }
    // When the click has already been counted there is nothing to block. Otherwise the count is
    // taken together with the flag, so that ReleaseTouchMask can undo it.
    if (!mFirstClicked) {
        mMasking = true;
        AddTouchMask(1);
    }
    co_await engine::WaitUntil([this] { return mFirstClicked; });
    ReleaseTouchMask();
    HideOverlay();
    co_await GuideSecondMerge();
}

engine::Routine GuideController::GuideSecondMerge()
{
    mStep = Step::SecondMerge;
    // The views arrive through RecordMergePlace as the board creates them, which may be before or
    // after this step begins.
    co_await engine::WaitUntil([this] { return secondStart.Get() != nullptr && secondEnd.Get() != nullptr; });
    ShowOverlay("Idle");
    // The bars and buttons are covered; the parking places stay open for the drag.
    if (PlayController* board = PlayController::Instance()) {
        const engine::Rect area = board->PlacesArea(false);
        SetTouchMask(area.Min() + engine::Vec2{area.width, area.height} * 0.5f, {area.width, area.height});
    }
    // Only merging is wanted here: a recycled car would be missing from the pair, and one on the
    // track can no longer be picked up.
    Lock(MoveResult::Recycle, true);
    Lock(MoveResult::Activate, true);
    StartFinger(secondStart.Get(), secondEnd.Get());
    co_await engine::WaitUntil([] { return PlayerLevel() > 1; });
    // Recycle stays locked on purpose of the chain: step 3 needs it locked too and lifts it at its
    // end. Activate must open, because step 3 consists of it.
    Lock(MoveResult::Activate, false);
    StopFinger();
    HideOverlay();
    co_await GuideThirdTrack();
}

engine::Routine GuideController::GuideThirdTrack()
{
    mStep = Step::ThirdTrack;
    // The condition also stores what it finds, so the handles hold the pair from the very poll
    // that succeeded.
    co_await engine::WaitUntil([this] {
        engine::GameObject* car = nullptr;
        engine::GameObject* track = nullptr;
        if (PlayController* board = PlayController::Instance())
            board->GetTrackGuidePlaces(car, track);
        thirdStart = car;
        thirdEnd = track;
        return car != nullptr && track != nullptr;
    });
    ShowOverlay("Idle");
    if (PlayController* board = PlayController::Instance()) {
        const engine::Rect area = board->PlacesArea(true);
        SetTouchMask(area.Min() + engine::Vec2{area.width, area.height} * 0.5f, {area.width, area.height});
    }
    // Set here as well because CheckGuide can enter at this step directly, without step 2 having
    // locked it.
    Lock(MoveResult::Recycle, true);
    Lock(MoveResult::Merge, true);
    StartFinger(thirdStart.Get(), thirdEnd.Get());
    co_await engine::WaitUntil([] { return Passed(); });
    Lock(MoveResult::Recycle, false);
    Lock(MoveResult::Merge, false);
    StopFinger();
    HideOverlay();
    mStep = Step::None;
}

void GuideController::ShowOverlay(const char* fingerState)
{
    canvas->SetActive(true);
    finger->Object().SetActive(true);
    finger->Play(fingerState);
}

void GuideController::HideOverlay()
{
    canvas->SetActive(false);
    touchMask->SetActive(false);
}

// The flag must be up before the routine starts, since FingerMove leaves its loop as soon as it
// reads false.
void GuideController::StartFinger(engine::GameObject* start, engine::GameObject* end)
{
    fingerMoving = true;
    mFinger = StartRoutine(FingerMove(start, end));
}

// Stopping the handle ends the routine even in the middle of a move or pause, where the flag is
// not looked at.
void GuideController::StopFinger()
{
    fingerMoving = false;
    mFinger.Stop();
}

// Handles let the loop end when either car or target is destroyed between two laps. A lap over 840
// units takes 2 seconds at FINGER_SPEED, plus the pause of 0.35.
engine::Routine GuideController::FingerMove(engine::Handle<engine::GameObject> start,
                                            engine::Handle<engine::GameObject> end)
{
    while (fingerMoving && start.Get() != nullptr && end.Get() != nullptr) {
        engine::GameObject& hand = finger->Object();
        hand.Transform().SetWorldPosition(start.Get()->Transform().WorldPosition());
        co_await TransformHelper::MoveTo(hand, end.Get()->Transform().WorldPosition(), FINGER_SPEED);
        co_await engine::WaitSeconds(0.35f);
    }
}

void GuideController::SetPanel(const char* name, engine::Rect world)
{
    engine::GameObject* panel = touchMask->FindChild(name);
    if (panel == nullptr)
        return;
    // With anchors and pivot at zero, the anchored position is the offset from the mask's minimum
    // corner, so that corner is subtracted from the world rect.
    const engine::Vec2 origin = touchMask->Transform().WorldRect().Min();
    auto& rect = panel->Transform();
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition(world.Min() - origin);
    // A hole that reaches past the mask's edge gives a negative width or height; the panel then
    // shrinks to nothing.
    rect.SetSize({std::max(0.f, world.width), std::max(0.f, world.height)});
}

// Frames the hole with four panels that do not overlap. For a mask at (0, 0) of 1000 by 600 and a
// hole of 200 by 100 centred on (500, 300), left and right are 400 wide and full height, while top
// and bottom are 200 wide and 250 high. The mask is activated before its rect is read.
void GuideController::SetTouchMask(engine::Vec2 position, engine::Vec2 size)
{
    touchMask->SetActive(true);
    toucher->Transform().SetAnchors({0, 0}, {0, 0});
    toucher->Transform().SetSize(size);
    toucher->Transform().SetWorldPosition(position);
    const engine::Rect m = touchMask->Transform().WorldRect();
    const engine::Rect t{position.x - size.x / 2, position.y - size.y / 2, size.x, size.y};
    const float mRight = m.x + m.width;
    const float mBottom = m.y + m.height;
    const float tRight = t.x + t.width;
    const float tBottom = t.y + t.height;
    SetPanel("left", {m.x, m.y, t.x - m.x, m.height});
    SetPanel("right", {tRight, m.y, mRight - tRight, m.height});
    SetPanel("top", {t.x, m.y, t.width, t.y - m.y});
    SetPanel("bottom", {t.x, tBottom, t.width, mBottom - tBottom});
}

} // namespace Vornhal
