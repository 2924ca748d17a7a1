/*
 * Registers the board's component types with the registry in a single call, each type through its
 * own Register. A new board component has to be added here as well to be registered along with the
 * others.
 */
#include "game/board/BoardComponents.h"

#include "game/board/CarItem.h"
#include "game/board/CarPlace.h"
#include "game/board/EffectManager.h"
#include "game/board/GuideController.h"
#include "game/board/PlaceCollider.h"
#include "game/board/PlayController.h"
#include "game/board/RunningCar.h"
#include "game/board/TouchMask.h"

namespace Vornhal {

void RegisterBoardComponents(engine::ComponentRegistry& registry)
{
    PlayController::Register(registry);
    CarItem::Register(registry);
    CarPlace::Register(registry);
    PlaceCollider::Register(registry);
    TouchMask::Register(registry);
    RunningCar::Register(registry);
    EffectManager::Register(registry);
    GuideController::Register(registry);
}

} // namespace Vornhal
