#include "game/ui/framework/LocalizedText.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "game/data/Texts.h"

namespace Vornhal {

void LocalizedText::Register(engine::ComponentRegistry& registry)
{
    registry.Register<LocalizedText>("LocalizedText").Bind("key", &LocalizedText::key);
}

void LocalizedText::OnCreated()
{
    if (const auto* label = GetComponent<engine::Label>())
        mTemplateText = label->Text();
    if (key.empty())
        key = mTemplateText;
}

void LocalizedText::OnEnabled()
{
    if (mApplied)
        return;
    mApplied = true;
    auto* label = GetComponent<engine::Label>();
    // Texts that the game set before the first showing are its own, already in the player's words.
    if (label != nullptr && label->Text() == mTemplateText)
        label->SetText(Tr(key));
}

} // namespace Vornhal
