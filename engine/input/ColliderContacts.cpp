/*
 * Rebuilds the full list of overlapping collider pairs each frame and compares it with the last
 * frame's list to find what began and ended. A pair is directed: `own` belongs to the object whose
 * listeners are told, so two overlapping objects that both listen give two pairs. Listeners may
 * change the scene while being told, so contacts are kept as handles and looked up again before
 * each use.
 */
#include "engine/input/ColliderContacts.h"

#include "engine/app/Application.h"
#include "engine/input/Collider2D.h"
#include "engine/input/ColliderContactListener.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"

#include <algorithm>

namespace engine {

namespace {

struct Shape {
    Collider2D* collider;
    bool listened; // its object has a listener
};

void Collect(GameObject& object, std::vector<Shape>& shapes)
{
    if (!object.ActiveInHierarchy())
        return;
    const auto colliders = object.GetComponents<Collider2D>();
    if (!colliders.empty()) {
        // Asked once per object and shared by its colliders, as any of them can start a contact
        // for the object's listeners.
        const bool listened = !object.GetComponents<ColliderContactListener>().empty();
        for (Collider2D* c : colliders)
            if (c->IsLive())
                shapes.push_back({c, listened});
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        Collect(object.Child(i), shapes);
}

} // namespace

void ColliderContacts::Tell(const Contact& contact, bool enter)
{
    // Either collider may have been destroyed by a listener told earlier in the same pass.
    Collider2D* own = contact.own.Get();
    Collider2D* other = contact.other.Get();
    if (own == nullptr || other == nullptr)
        return;
    for (ColliderContactListener* listener : own->Object().GetComponents<ColliderContactListener>()) {
        if (enter)
            listener->OnContactEnter(*other);
        else
            listener->OnContactExit(*other);
        if (!contact.other)
            return;   // a listener destroyed the other one
    }
}

void ColliderContacts::OnEndOfFrame(Application& app)
{
    // Both must be empty: when the last listener goes, one more pass is needed to clear the
    // contacts it left.
    if (ColliderContactListener::LiveCount() == 0 && mContacts.empty())
        return;
    std::vector<Shape> shapes;
    const ObjectTree& tree = app.Objects();
    for (std::size_t i = 0; i < tree.RootCount(); ++i)
        Collect(tree.Root(i), shapes);

    std::vector<Contact> now;
    for (const Shape& own : shapes) {
        if (!own.listened)
            continue;
        for (const Shape& other : shapes)
            if (&other.collider->Object() != &own.collider->Object() && Overlap(*own.collider, *other.collider))
                now.push_back({own.collider, other.collider});
    }
    // The new list is stored before anyone is told, and the loops below run over local copies, so
    // nothing a listener does can disturb them.
    const std::vector<Contact> before = std::move(mContacts);
    mContacts = now;
    // Live colliders only: a destroyed or hidden one left no shape above, and is not named.
    auto live = [&](const Contact& c) {
        return std::any_of(shapes.begin(), shapes.end(), [&](const Shape& s) { return s.collider == c.other.Get(); })
            && std::any_of(shapes.begin(), shapes.end(), [&](const Shape& s) { return s.collider == c.own.Get(); });
    };
    // Ends are told before beginnings, so a listener that moves from one collider to another in a
    // frame hears the exit first.
    for (const Contact& c : before)
        if (std::find(now.begin(), now.end(), c) == now.end() && live(c))
            Tell(c, false);
    for (const Contact& c : now)
        if (std::find(before.begin(), before.end(), c) == before.end())
            Tell(c, true);
}

} // namespace engine
