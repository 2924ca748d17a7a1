/*
 * Passes one registry to each mission component's own Register, so a single call makes all three
 * types known to it.
 */
#include "game/ui/mission/MissionComponents.h"

#include "game/ui/mission/DayItem.h"
#include "game/ui/mission/MissionDialog.h"
#include "game/ui/mission/MissionItem.h"

namespace Vornhal {

void RegisterMissionComponents(engine::ComponentRegistry& registry)
{
    MissionDialog::Register(registry);
    MissionItem::Register(registry);
    DayItem::Register(registry);
}

} // namespace Vornhal
