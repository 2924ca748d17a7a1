#pragma once

#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Component.h"

#include <functional>
#include <string_view>

namespace Vornhal {

// Delayed calls hosted by a component the caller names: they die with it (destroyed or switched
// off before the wait ends: never made). Main thread only.
class DelayExt {
public:
    DelayExt() = delete;
    using Action = std::function<void()>;

    // After `delay` seconds of the frame clock (0 or less: the next frame).
    static engine::RoutineHandle CallDelay(engine::Component& host, float delay, Action action);
    // In the next frame's routine pass.
    static engine::RoutineHandle CallNextFrame(engine::Component& host, Action action);

    // The component of the registered type name on the object at `path` below the host's
    // object; none when there is no such object or it has no such component.
    static engine::Component* FindComponent(const engine::Component& host, std::string_view typeName,
                                            std::string_view path);
    template <class T>
    static T* FindComponent(const engine::Component& host, std::string_view path)
    {
        engine::GameObject* target = host.FindChild(path);
        return target != nullptr ? target->GetComponent<T>() : nullptr;
    }
};

} // namespace Vornhal
