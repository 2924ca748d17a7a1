// The board view's track: its way points and length, and the cars driving round it.
#include "game/board/PlayController.h"

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/TemplateFactory.h"
#include "game/board/RunningCar.h"
#include "game/data/CarData.h"

#include <spdlog/spdlog.h>

#include <cmath>

namespace Vornhal {

namespace {

using GameData::CarData;

float Distance(engine::Vec2 a, engine::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

} // namespace

// Adds up the straight stretches between neighbouring children, in child order: (0,0), (3,4),
// (3,10) give 5 + 6 = 11. The way from the last point back to the first is not added. Old points
// are cleared first, so a repeated call does not count them twice.
void PlayController::InitTrack()
{
    pathPoints.clear();
    trackLen = 0;
    if (pathRoot == nullptr)
        return;
    for (std::size_t i = 0; i < pathRoot->ChildCount(); ++i) {
        engine::GameObject& point = pathRoot->Child(i);
        if (!pathPoints.empty())
            trackLen += Distance(pathPoints.back()->Transform().AnchoredPosition(), point.Transform().AnchoredPosition());
        pathPoints.push_back(&point);
    }
}

void PlayController::CreateRunningCar(const CarData& data)
{
    // At most one running car per place; an earlier one is destroyed before its entry is
    // overwritten.
    RemoveRunningCar(data.index);
    auto made = App().Templates().Instantiate(runningCarTemplate, runningRoot);
    RunningCar* car = made.root != nullptr ? made.root->GetComponent<RunningCar>() : nullptr;
    if (car == nullptr) {
        spdlog::error("board: no running car from {}", runningCarTemplate);
        // A root without the component is in no map, so it has to be destroyed here.
        if (made.root != nullptr)
            made.root->Destroy();
        return;
    }
    car->SetCarData(data.index, pathPoints, trackLen, endIndex);
    runningCars[data.index] = car;
}

void PlayController::RemoveRunningCar(int place)
{
    const auto it = runningCars.find(place);
    // Having no running car is normal, for a car that has not started yet or for the first call
    // from CreateRunningCar.
    if (it == runningCars.end())
        return;
    it->second->Object().Destroy();
    runningCars.erase(it);
}

} // namespace Vornhal
