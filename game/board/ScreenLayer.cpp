/*
 * Climbs the parent chain to the topmost object and attaches the layer there; a layer without a
 * parent stays put.
 */
#include "game/board/ScreenLayer.h"

#include "engine/scene/GameObject.h"

namespace Vornhal {

void ScreenLayer::LiftAboveScene(engine::GameObject& layer)
{
    engine::GameObject* root = layer.Parent();
    if (root == nullptr)
        return;
    while (root->Parent() != nullptr)
        root = root->Parent();
    layer.SetParent(root);
}

} // namespace Vornhal
