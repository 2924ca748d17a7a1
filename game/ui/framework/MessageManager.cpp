/*
 * Logs each toast and stores its own copy of the text.
 */
#include "game/ui/framework/MessageManager.h"

#include <spdlog/spdlog.h>

namespace Vornhal {

void MessageManager::PopMessage(std::string_view text)
{
    spdlog::info("Toast: {}", text);
    mMessages.emplace_back(text);
}

} // namespace Vornhal
