/*
 * Ties the component classes of the dialog and message layer to their type names, along with
 * fields that can be set from data.
 */
#include "game/ui/framework/FrameworkComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/ui/framework/Caption.h"
#include "game/ui/framework/DialogManager.h"
#include "game/ui/framework/LocalizedText.h"
#include "game/ui/framework/MessageManager.h"
#include "game/ui/framework/ResourceManager.h"
#include "game/ui/framework/TextColor.h"

namespace Vornhal {

void RegisterFrameworkComponents(engine::ComponentRegistry& registry)
{
    registry.Register<DialogManager>("DialogManager");
    // A dialog that only opens and closes (notes, pictures, previews of a dialog's look).
    Dialog::Register<Dialog>(registry, "Dialog");
    // Data must use the bound name in exactly this spelling. It supplies the template path from
    // which PopMessage makes a toast.
    registry.Register<MessageManager>("MessageManager").Bind("messgeItem", &MessageManager::messgeItem);
    ResourceManager::Register(registry);
    LocalizedText::Register(registry);
    registry.Register<TextColor>("TextColor");
    Caption::Register(registry);
}

} // namespace Vornhal
