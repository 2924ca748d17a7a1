/*
 * Writes one translated text into labels when the node is created: a single label when path is
 * set, otherwise those of the whole subtree, walked recursively from the node itself.
 */
#include "game/display/Caption.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "game/data/Texts.h"

namespace Vornhal {

void Caption::Register(engine::ComponentRegistry& registry)
{
    registry.Register<Caption>("Caption").Bind("text", &Caption::text).Bind("path", &Caption::path);
}

void Caption::SetAll(engine::GameObject& object, const std::string& words) const
{
    if (auto* label = object.GetComponent<engine::Label>())
        label->SetText(words);
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        SetAll(object.Child(i), words);
}

void Caption::OnCreated()
{
    const std::string words = Tr(text);
    if (!path.empty()) {
        // A path without a label ends here as well; it does not fall back to the subtree.
        if (auto* label = Require<engine::Label>(path))
            label->SetText(words);
        return;
    }
    SetAll(Object(), words);
}

} // namespace Vornhal
