/*
 * Sets TimeHelper's wall clock to null when this component is destroyed.
 */
#include "game/foundation/WallClockKeeper.h"

#include "game/foundation/TimeHelper.h"

namespace Vornhal {

void WallClockKeeper::OnDestroyed()
{
    TimeHelper::SetWallClock(nullptr);
}

} // namespace Vornhal
