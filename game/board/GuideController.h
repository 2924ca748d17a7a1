#pragma once

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Geometry.h"
#include "engine/scene/Handle.h"

namespace engine {
class Animator;
class ComponentRegistry;
class GameObject;
} // namespace engine

namespace Vornhal {

// The first-time player's walk through the board: (1) buy until two cars stand, (2) merge them,
// (3) drag a car onto the track, each under a dark overlay with a hole where to act and a finger
// that shows what to do. Progress is not stored: it follows from the player's level and track
// flag, so a restart resumes at the right step. Board operations are switched off through the
// board's locks while a step needs it. Type "GuideController"; its node is lifted above the
// whole screen when the scene starts.
class GuideController : public engine::Component {
public:
    enum class Step { None = 0, FirstClick = 1, SecondMerge = 2, ThirdTrack = 3 };

    // The finger's travel speed in reference units a second.
    static constexpr float FINGER_SPEED = 420.f;

    static void Register(engine::ComponentRegistry& registry);
    static GuideController* Instance();

    // Starts the step that is due; true when none is.
    bool CheckGuide();
    // Step 1 is done once more than one car stands on the board.
    void CheckFirstClick();
    // The first call names the car to drag in step 2, every later one the car to drop it on.
    void RecordMergePlace(engine::GameObject* place);
    // Shows the mask with a hole at `position` (canvas) of `size`.
    void SetTouchMask(engine::Vec2 position, engine::Vec2 size);
    engine::Routine FingerMove(engine::Handle<engine::GameObject> start, engine::Handle<engine::GameObject> end);

    Step CurrentStep() const { return mStep; }
    bool FirstClicked() const { return mFirstClicked; }
    bool FingerMoving() const { return fingerMoving; }

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnLateFrame(float dt) override;
    void OnDestroyed() override;

private:
    engine::Routine GuideFirstClick();
    engine::Routine GuideSecondMerge();
    engine::Routine GuideThirdTrack();
    void ShowOverlay(const char* fingerState);
    void HideOverlay();
    void StartFinger(engine::GameObject* start, engine::GameObject* end);
    void StopFinger();
    void ReleaseTouchMask();
    void SetPanel(const char* name, engine::Rect world);

    engine::Animator* finger = nullptr;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* touchMask = nullptr;
    engine::GameObject* toucher = nullptr;

    bool fingerMoving = false;
    bool mFirstClicked = false;
    bool mMasking = false;
    Step mStep = Step::None;
    engine::Handle<engine::GameObject> secondStart, secondEnd, thirdStart, thirdEnd;
    engine::RoutineHandle mFinger;

    static inline engine::Handle<GuideController> sInstance;
};

} // namespace Vornhal
