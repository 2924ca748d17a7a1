#pragma once

#include "engine/routine/Routine.h"
#include "game/foundation/Singleton.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Vornhal {

// The hook through which every stored value would reach a remote copy of the store. Inactive:
// it keeps nothing and submits nothing; it only logs when it would have submitted. A value written
// inside a store transaction is offered once that commits, never when it rolls back.
class CacheService : public Singleton<CacheService> {
public:
    bool IsCacheActived() const { return false; }
    // The remote copy's value; none, as there is no copy.
    std::optional<std::string> GetValue(std::string_view key) const;
    void UpdateValue(std::string_view /*key*/, std::string_view /*value*/) {}
    void SubmitCache() {}
    // Waits one frame, then calls back. Nothing starts it.
    engine::Routine Load(std::function<void()> callback);

    bool CacheDirty() const { return cacheDirty; }

protected:
    void OnFocusChanged(bool focused) override;
    void OnDestroyed() override;

private:
    bool cacheDirty = true;
    std::unique_ptr<std::map<std::string, std::string, std::less<>>> cacheValues;
};

} // namespace Vornhal
