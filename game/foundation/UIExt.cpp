#include "game/foundation/UIExt.h"

#include "engine/scene/GameObject.h"

namespace Vornhal {

void UIExt::RemoveAllChildren(engine::GameObject& obj)
{
    for (std::size_t i = 0; i < obj.ChildCount(); ++i) {
        engine::GameObject& child = obj.Child(i);
        if (child.ActiveInHierarchy())
            child.Destroy(); // takes its whole subtree with it
    }
}

} // namespace Vornhal
