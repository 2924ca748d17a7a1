#include "engine/util/BoundedJson.h"

namespace engine {

nlohmann::json ParseBoundedJson(std::string_view text, int maxDepth, bool* tooDeep, bool allowComments)
{
    using Event = nlohmann::json::parse_event_t;
    bool deep = false;
    // The parser itself keeps its levels on the heap; the callback sees the depth of each new level.
    auto json = nlohmann::json::parse(
        text,
        [&](int depth, Event event, const nlohmann::json&) {
            if ((event == Event::object_start || event == Event::array_start) && depth >= maxDepth)
                deep = true;
            return !deep;
        },
        false, allowComments);
    if (tooDeep != nullptr)
        *tooDeep = deep;
    if (deep)
        return nlohmann::json(nlohmann::json::value_t::discarded);
    return json;
}

} // namespace engine
