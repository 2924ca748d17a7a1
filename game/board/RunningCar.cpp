/*
 * Drives a car's top-view picture round a closed loop of way points and shows what it earns.
 * SetCarData looks up the car on a place, derives a constant speed from its level row and starts
 * the NextStep routine. That routine moves leg by leg, and EarnMoney runs whenever a leg ends on
 * the chosen end point. Only a pop-up is shown here; no balance changes.
 */
#include "game/board/RunningCar.h"

#include "engine/routine/Waits.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "game/board/EffectManager.h"
#include "game/board/PlayService.h"
#include "game/data/CarData.h"
#include "game/data/ConfigService.h"
#include "game/data/GameConfig.h"
#include "game/data/LevelProperty.h"
#include "game/display/ResourceManager.h"
#include "game/foundation/MathEx.h"
#include "game/foundation/TransformHelper.h"

#include <cmath>

namespace Vornhal {

namespace {

float Distance(engine::Vec2 a, engine::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

} // namespace

void RunningCar::Register(engine::ComponentRegistry& registry) { registry.Register<RunningCar>("RunningCar"); }

void RunningCar::OnCreated() { Show = Require<engine::Image>("Show"); }

void RunningCar::SetCarData(int place, const std::vector<engine::GameObject*>& path, float trackL, int endIndex)
{
    mPlace = place;
    pathPoints = path;
    trackLen = trackL;
    endStep = endIndex;
    currentStep = 0;
    const GameData::CarData* data = PlayService::Instance()->GetCarData(place);
    auto* config = ConfigService::Instance();
    const LevelProperty* row =
        data != nullptr && config != nullptr ? config->levelData.GetLevelProperty(data->id) : nullptr;
    // With a trackLen of 1200 and a duration of 6 the car covers 200 units a second. A missing row
    // or a duration of 0 gives speed 0, which keeps NextStep, and its division by the speed, from
    // starting.
    currrentSpeed = row != nullptr && row->duration > 0 ? trackLen / row->duration : 0;
    if (Show != nullptr && data != nullptr)
        Show->SetSprite(ResourceManager::GetCarTopView(data->id));
    if (pathPoints.empty())
        return;
    Transform().SetAnchoredPosition(pathPoints[0]->Transform().AnchoredPosition());
    Transform().SetRotation(pathPoints[0]->Transform().Rotation());
    // A road of one point, or a car without speed, stands still.
    if (pathPoints.size() > 1 && currrentSpeed > 0)
        StartRoutine(NextStep());
}

engine::Routine RunningCar::NextStep()
{
    // Each leg is one turn of this loop, so a long drive never nests routines.
    while (true) {
        engine::GameObject* from = pathPoints[static_cast<std::size_t>(currentStep)];
        // The remainder closes the loop: with 4 points, step 3 is followed by step 0.
        currentStep = (currentStep + 1) % static_cast<int>(pathPoints.size());
        engine::GameObject* to = pathPoints[static_cast<std::size_t>(currentStep)];
        const float legTime = Distance(from->Transform().AnchoredPosition(), to->Transform().AnchoredPosition()) /
                              currrentSpeed;
        // Not awaited, so the turn runs alongside the move below and shares its leg time.
        StartRoutine(TransformHelper::RotateTo2D(Object(), to->Transform().Rotation(), legTime));
        co_await TransformHelper::MoveTo2D(Object(), to->Transform().AnchoredPosition(), legTime);
        // Tested after the step has advanced, so a car with end point 0 earns first after a full
        // lap, not at the start.
        if (currentStep == endStep) {
            ++mLaps;
            EarnMoney();
        }
    }
}

void RunningCar::EarnMoney()
{
    EffectManager* effects = EffectManager::Instance();
    // Looked up afresh each lap, so the amount follows the place's present record, while the speed
    // stays as SetCarData set it.
    const GameData::CarData* data = PlayService::Instance()->GetCarData(mPlace);
    auto* config = ConfigService::Instance();
    if (effects == nullptr || data == nullptr || config == nullptr)
        return;
    const bool speedup = PlayService::Instance()->IsAccelerationRunning();
    const double earn = data->PerEarn(config->levelData) * GameConfig::Instance().EarnInterval * (speedup ? 2 : 1);
    effects->PlayRunningEarnEffect("+" + MathEx::FormatDouble(earn, 3));
}

} // namespace Vornhal
