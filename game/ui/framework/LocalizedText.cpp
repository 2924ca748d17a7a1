/*
 * Looks up the text for its key when first enabled and writes it to the label beside it.
 */
#include "game/ui/framework/LocalizedText.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "game/data/LanguageData.h"

namespace Vornhal {

void LocalizedText::Register(engine::ComponentRegistry& registry)
{
    registry.Register<LocalizedText>("LocalizedText").Bind("key", &LocalizedText::key);
}

void LocalizedText::OnEnabled()
{
    if (mApplied)
        return;
    // Set even when no label is found, so a label added later is not filled in.
    mApplied = true;
    if (auto* label = GetComponent<engine::Label>())
        label->SetText(LanguageData::Instance().GetText(key));
}

} // namespace Vornhal
