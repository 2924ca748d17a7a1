/*
 * Ties a parking place's number to its touch target and tells where its car view stands, falling
 * back to its own position without an itemRoot.
 */
#include "game/board/CarPlace.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "game/board/PlaceCollider.h"

namespace Vornhal {

void CarPlace::Register(engine::ComponentRegistry& registry) { registry.Register<CarPlace>("CarPlace"); }

void CarPlace::OnCreated()
{
    itemRoot = RequireChild("itemRoot");
    placeCollider = GetComponent<PlaceCollider>();
    // Added when absent. SetPlace should come after this, since earlier it has no collider to
    // number.
    if (placeCollider == nullptr)
        placeCollider = &Object().AddComponent<PlaceCollider>();
}

void CarPlace::SetPlace(int place)
{
    _place = place;
    if (placeCollider != nullptr)
        placeCollider->place = place;
}

engine::Vec2 CarPlace::ItemPlace() const
{
    return itemRoot != nullptr ? itemRoot->Transform().WorldPosition() : Transform().WorldPosition();
}

} // namespace Vornhal
