#include "game/display/DisplayComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/display/Caption.h"
#include "game/display/DialogManager.h"
#include "game/display/LocalizedText.h"
#include "game/display/MessageManager.h"
#include "game/display/ResourceManager.h"
#include "game/display/TextColor.h"

namespace Vornhal {

void RegisterDisplayComponents(engine::ComponentRegistry& registry)
{
    registry.Register<DialogManager>("DialogManager");
    // A dialog that only opens and closes (notes, pictures, previews of a dialog's look).
    Dialog::Register<Dialog>(registry, "Dialog");
    registry.Register<MessageManager>("MessageManager").Bind("messgeItem", &MessageManager::messgeItem);
    ResourceManager::Register(registry);
    LocalizedText::Register(registry);
    registry.Register<TextColor>("TextColor");
    Caption::Register(registry);
}

} // namespace Vornhal
