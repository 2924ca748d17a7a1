#include "game/backend/UmengManager.h"

#include <spdlog/spdlog.h>

namespace Vornhal {

void UmengManager::CountEvent(std::string_view eventId)
{
    spdlog::info("计数事件:{}", eventId);
    mSent.emplace_back(eventId, "");
}

void UmengManager::LogEvent(std::string_view eventId, std::string_view value)
{
    spdlog::info("记录事件:{}, {}", eventId, value);
    mSent.emplace_back(eventId, value);
}

} // namespace Vornhal
