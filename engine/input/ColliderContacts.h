#pragma once

#include "engine/app/EngineSystem.h"
#include "engine/scene/Handle.h"

#include <vector>

namespace engine {

class Collider2D;

// Once a frame, after the frame's movement, finds which colliders of objects with a
// ColliderContactListener overlap colliders of other objects, and tells those listeners of each
// overlap that began (enter) or ended (exit). A collider that was destroyed or hidden meanwhile
// ends its contacts without an exit, as it is no longer there to be named.
class ColliderContacts final : public EngineSystem {
public:
    void OnEndOfFrame(Application& app) override;

private:
    struct Contact {
        Handle<Collider2D> own;
        Handle<Collider2D> other;
        bool operator==(const Contact& o) const { return own.Get() == o.own.Get() && other.Get() == o.other.Get(); }
    };
    static void Tell(const Contact& contact, bool enter);

    std::vector<Contact> mContacts;
};

} // namespace engine
