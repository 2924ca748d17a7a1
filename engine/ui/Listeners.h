#pragma once

#include <functional>
#include <vector>

namespace engine {

// Callbacks of one widget event. Invoke works on a copy, so a listener may add or remove
// listeners (or destroy the widget's object: destruction waits for the end of the frame).
template <class... Args>
class Listeners {
public:
    void Add(std::function<void(Args...)> fn) { mList.push_back(std::move(fn)); }
    void Clear() { mList.clear(); }
    std::size_t Count() const { return mList.size(); }
    void Invoke(Args... args) const
    {
        const auto copy = mList;
        for (const auto& fn : copy)
            fn(args...);
    }

private:
    std::vector<std::function<void(Args...)>> mList;
};

} // namespace engine
