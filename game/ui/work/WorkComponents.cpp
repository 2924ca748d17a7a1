/*
 * Registers the component types of the work dialog and its rows with the given registry.
 */
#include "game/ui/work/WorkComponents.h"

#include "game/ui/work/WorkDialog.h"
#include "game/ui/work/WorkItem.h"

namespace Vornhal {

void RegisterWorkComponents(engine::ComponentRegistry& registry)
{
    WorkDialog::Register(registry);
    WorkItem::Register(registry);
}

} // namespace Vornhal
