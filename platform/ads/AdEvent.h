#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

// One event of a simulated ad package: handlers are added (and told apart by the number Add
// returns) and removed, as subscribers of a real package's events are. Fire calls a copy of the
// list, so a handler may add or remove handlers.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler handler)
    {
        mHandlers.emplace_back(++mLastId, std::move(handler));
        return mLastId;
    }
    void Remove(int id)
    {
        std::erase_if(mHandlers, [id](const auto& entry) { return entry.first == id; });
    }
    void Clear() { mHandlers.clear(); }
    bool Empty() const { return mHandlers.empty(); }
    void Fire(Args... args) const
    {
        const auto copy = mHandlers;
        for (const auto& entry : copy)
            entry.second(args...);
    }

private:
    std::vector<std::pair<int, Handler>> mHandlers;
    int mLastId = 0;
};

} // namespace platform
