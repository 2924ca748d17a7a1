/*
 * Translates in two steps: creation remembers the template's text, and the first enabling replaces
 * it with Tr(key), provided the text is still the remembered one. That comparison is how a text
 * set by the game in between is recognised and left alone.
 */
#include "game/display/LocalizedText.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "game/data/Texts.h"

namespace Vornhal {

void LocalizedText::Register(engine::ComponentRegistry& registry)
{
    registry.Register<LocalizedText>("LocalizedText").Bind("key", &LocalizedText::key);
}

void LocalizedText::OnCreated()
{
    // A label takes precedence over a text input on the same object, here and in OnEnabled.
    if (const auto* label = GetComponent<engine::Label>())
        mTemplateText = label->Text();
    else if (const auto* input = GetComponent<engine::TextInput>())
        mTemplateText = input->Placeholder();
    if (key.empty())
        key = mTemplateText;
}

void LocalizedText::OnEnabled()
{
    if (mApplied)
        return;
    mApplied = true;
    // Texts that the game set before the first showing are its own, already in the player's words.
    if (auto* label = GetComponent<engine::Label>()) {
        if (label->Text() == mTemplateText)
            label->SetText(Tr(key));
    } else if (auto* input = GetComponent<engine::TextInput>()) {
        if (input->Placeholder() == mTemplateText)
            input->SetPlaceholder(Tr(key));
    }
}

} // namespace Vornhal
