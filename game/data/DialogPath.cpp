/*
 * Builds a dialog's template path from its enumeration name, or an empty string without one.
 */
#include "game/data/DialogPath.h"

namespace Vornhal {

std::string DialogPath::GetPath(DialogID id)
{
    const std::string_view name = EnumName(id);
    if (name.empty())
        return {};
    return "Prefabs/Dialogs/" + std::string(name) + "Dialog";
}

} // namespace Vornhal
