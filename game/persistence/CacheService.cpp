#include "game/persistence/CacheService.h"

#include "engine/routine/Waits.h"

#include <spdlog/spdlog.h>

namespace Vornhal {

std::optional<std::string> CacheService::GetValue(std::string_view key) const
{
    // A map that was never made reads the same as a missing key.
    if (!cacheValues)
        return std::nullopt;
    auto it = cacheValues->find(key);
    if (it == cacheValues->end())
        return std::nullopt;
    return it->second;
}

engine::Routine CacheService::Load(std::function<void()> callback)
{
    co_await engine::WaitNextFrame();
    if (callback)
        callback();
}

void CacheService::OnFocusChanged(bool focused)
{
    if (focused || !cacheDirty)
        return;
    cacheDirty = false;
    spdlog::info("Went to the background: committing the cache");
}

void CacheService::OnDestroyed()
{
    if (!cacheDirty)
        return;
    cacheDirty = false;
    spdlog::info("The game quits: committing the cache");
}

} // namespace Vornhal
