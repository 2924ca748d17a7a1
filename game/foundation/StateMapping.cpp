/*
 * Supplies the default enter and exit routine, a coroutine that finishes without doing any work.
 */
#include "game/foundation/StateMapping.h"

namespace Vornhal {

engine::Routine StateMapping::DoNothingRoutine()
{
    co_return;
}

} // namespace Vornhal
