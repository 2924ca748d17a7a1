/*
 * Appends each requested pop to a list, moving the arguments in, in call order.
 */
#include "game/ui/framework/DialogManager.h"

#include <spdlog/spdlog.h>

namespace Vornhal {

void DialogManager::PopDialog(DialogID id, DialogArgs args)
{
    spdlog::debug("PopDialog {}", EnumName(id));
    mRequests.emplace_back(id, std::move(args));
}

} // namespace Vornhal
