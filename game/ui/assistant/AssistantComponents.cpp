/*
 * Registers the assistant dialog and its three kinds of row with the component registry that the
 * caller passes in, through each class's own Register.
 */
#include "game/ui/assistant/AssistantComponents.h"

#include "game/ui/assistant/AssistantDialog.h"
#include "game/ui/assistant/AssistantItem.h"
#include "game/ui/assistant/IntimacyItem.h"
#include "game/ui/assistant/SkillItem.h"

namespace Vornhal {

void RegisterAssistantComponents(engine::ComponentRegistry& registry)
{
    AssistantDialog::Register(registry);
    AssistantItem::Register(registry);
    IntimacyItem::Register(registry);
    SkillItem::Register(registry);
}

} // namespace Vornhal
