#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class ComponentRegistry;
class GameObject;
class Image;
} // namespace engine

namespace Vornhal {

// A car on the track seen from above, driving round the road's way points leg by leg for as long
// as it lives; each lap pays an earnings pop-up when it reaches the way point `endStep`. Display
// only: the board service pays the coins. Type "RunningCar".
class RunningCar : public engine::Component {
public:
    static void Register(engine::ComponentRegistry& registry);

    // Keeps the record's place, the road and its length, puts the car on the first way point and
    // starts driving: a lap of the way points takes the level's duration per trackL of road.
    void SetCarData(int place, const std::vector<engine::GameObject*>& path, float trackL, int endIndex);
    // One leg: to the next way point, turning to its angle on the way.
    engine::Routine NextStep();
    void EarnMoney();

    int Place() const { return mPlace; }
    int CurrentStep() const { return currentStep; }
    float Speed() const { return currrentSpeed; }
    int Laps() const { return mLaps; }

    engine::Image* Show = nullptr;

protected:
    void OnCreated() override;

private:
    std::vector<engine::GameObject*> pathPoints;
    float trackLen = 0;
    int mPlace = -1;
    int currentStep = 0;
    float currrentSpeed = 0;
    int endStep = 0;
    int mLaps = 0;
};

} // namespace Vornhal
