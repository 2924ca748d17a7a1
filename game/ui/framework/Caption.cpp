/*
 * Writes a fixed text when created, into the label at the given path or, if the path is empty,
 * into all labels of its subtree.
 */
#include "game/ui/framework/Caption.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"

namespace Vornhal {

void Caption::Register(engine::ComponentRegistry& registry)
{
    registry.Register<Caption>("Caption").Bind("text", &Caption::text).Bind("path", &Caption::path);
}

void Caption::SetAll(engine::GameObject& object) const
{
    if (auto* label = object.GetComponent<engine::Label>())
        label->SetText(text);
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        SetAll(object.Child(i));
}

void Caption::OnCreated()
{
    if (!path.empty()) {
        if (auto* label = Require<engine::Label>(path))
            label->SetText(text);
        // A path without a label ends here too; it does not fall back to the whole subtree.
        return;
    }
    SetAll(Object());
}

} // namespace Vornhal
