/*
 * Keeps an ordered list of handlers per event name, which On appends to, Off trims and Emit calls
 * from a copy. Emit also clears out handlers whose receivers have died, and a name whose list
 * empties loses its entry.
 */
#include "game/foundation/NotificationCenter.h"

#include <algorithm>

namespace Vornhal {

void NotificationCenter::On(std::string_view eventName, const NoticeHandler& handler)
{
    auto it = eventMap.find(eventName);
    if (it == eventMap.end())
        it = eventMap.emplace(std::string(eventName), std::vector<NoticeHandler>{}).first;
    it->second.push_back(handler);
}

void NotificationCenter::Off(std::string_view eventName, const NoticeHandler& handler)
{
    auto it = eventMap.find(eventName);
    if (it == eventMap.end())
        return;
    auto& list = it->second;
    auto last = std::find(list.rbegin(), list.rend(), handler);
    // The base of a reverse iterator lies one place further on, so std::next steps back: for a
    // match at index 2, last.base() is at 3 and std::next(last).base() at 2.
    if (last != list.rend())
        list.erase(std::next(last).base());
    if (list.empty())
        eventMap.erase(it);
}

void NotificationCenter::Emit(std::string_view eventName, const NoticeArgs& payload)
{
    auto it = eventMap.find(eventName);
    if (it == eventMap.end())
        return;
    // A handler may call On or Off, which can reallocate the list or erase the entry, so the loop
    // walks a copy.
    const std::vector<NoticeHandler> snapshot = it->second;
    bool sawDead = false;
    for (const auto& handler : snapshot) {
        if (handler.Alive())
            handler(payload);
        else
            sawDead = true;
    }
    if (!sawDead)
        return;
    // Registrations of receivers that are gone are dropped, so they cannot pile up.
    it = eventMap.find(eventName);
    // A handler may have erased the entry, so the iterator from before the loop cannot be reused.
    if (it == eventMap.end())
        return;
    std::erase_if(it->second, [](const NoticeHandler& h) { return !h.Alive(); });
    if (it->second.empty())
        eventMap.erase(it);
}

std::size_t NotificationCenter::Count(std::string_view eventName) const
{
    auto it = eventMap.find(eventName);
    return it == eventMap.end() ? 0 : it->second.size();
}

} // namespace Vornhal
