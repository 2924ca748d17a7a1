/*
 * Asks the object's components one by one whether they know the name, never stopping at the first
 * that does, so one event can drive several; an unhandled name still returns normally, with 0.
 */
#include "engine/anim/Messages.h"

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <spdlog/spdlog.h>

namespace engine {

std::size_t SendObjectMessage(GameObject& object, std::string_view name)
{
    std::size_t handled = 0;
    // By index: a handler may add components.
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
        if (object.ComponentAt(i).HandleMessage(name))
            ++handled;
    if (handled == 0)
        spdlog::warn("No component of \"{}\" handles the message \"{}\"", object.Path(), name);
    return handled;
}

} // namespace engine
