#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Vornhal {

// A multicast event whose subscribers may be added and removed from any thread: each change
// builds a new list and swaps it in atomically, retrying when another change came in between.
// Invoke calls the list as it was when the call began.
template <class... Args>
class HookEvent {
public:
    using Callback = std::function<void(Args...)>;

    // Returns the id that Remove takes.
    uint64_t Add(Callback callback)
    {
        const uint64_t id = mNextId.fetch_add(1) + 1;
        Change([&](List& list) { list.push_back({id, callback}); });
        return id;
    }

    void Remove(uint64_t id)
    {
        Change([id](List& list) { std::erase_if(list, [id](const Entry& e) { return e.id == id; }); });
    }

    bool Empty() const
    {
        const auto list = mList.load();
        return !list || list->empty();
    }

    void Invoke(Args... args) const
    {
        const auto list = mList.load();
        if (!list)
            return;
        for (const Entry& e : *list)
            e.callback(args...);
    }

private:
    struct Entry {
        uint64_t id;
        Callback callback;
    };
    using List = std::vector<Entry>;

    template <class Edit>
    void Change(Edit edit)
    {
        std::shared_ptr<const List> old = mList.load();
        while (true) {
            auto next = std::make_shared<List>(old ? *old : List{});
            edit(*next);
            if (mList.compare_exchange_weak(old, std::shared_ptr<const List>(std::move(next))))
                return;
        }
    }

    std::atomic<std::shared_ptr<const List>> mList;
    std::atomic<uint64_t> mNextId{0};
};

} // namespace Vornhal
