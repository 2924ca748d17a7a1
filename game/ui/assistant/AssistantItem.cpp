/*
 * Draws one assistant's head and decides whether it can be picked. SetProperty gives the row its
 * assistant, and UpdateState then works out the unlock condition afresh and sets the text, tint,
 * button and red tag from it. Nothing is remembered between calls, so the owner has to call
 * UpdateState again when the level, invitations or tags change. A tap goes out through OnSelected.
 */
#include "game/ui/assistant/AssistantItem.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/backend/Pelmora.h"
#include "game/data/AssistantData.h"
#include "game/data/Texts.h"
#include "game/display/ListRow.h"
#include "game/display/ResourceManager.h"
#include "game/foundation/UIHelper.h"
#include "game/services/AssistantServices.h"
#include "game/services/PlayerService.h"

#include <algorithm>
#include <string>

namespace Vornhal {

namespace {

constexpr engine::Color kUnlockedTint{255, 255, 255, 255};
constexpr engine::Color kLockedTint{0, 0, 0, 255};

// The condition's text with "{0}" still in it, and whether it is met now.
struct Condition {
    std::string format;
    bool met = false;
};

// With unlockValue 5, level 4 is not met and level 5 is. Invitations count as unmet until the user
// info has loaded, and an unknown type gives an empty text and stays locked.
Condition ConditionOf(const AssistantProperty& property)
{
    switch (static_cast<AssistantCondition>(property.unlockType)) {
    case AssistantCondition::Invite: {
        const Pelmora* backend = Pelmora::Find();
        const bool loaded = backend != nullptr && backend->UserInfoLoaded;
        return {"Invite {0} Unlock", loaded && backend->UserInfo.inviteAmount >= property.unlockValue};
    }
    case AssistantCondition::Level: {
        const PlayerService* player = PlayerService::Instance();
        return {"Level {0} Unlock", player != nullptr && player->Level() >= property.unlockValue};
    }
    default:
        return {};
    }
}

} // namespace

void AssistantItem::Register(engine::ComponentRegistry& registry)
{
    registry.Register<AssistantItem>("AssistantItem");
}

void AssistantItem::OnCreated()
{
    spriteHead = Require<engine::Image>("spriteHead");
    textCondition = Require<engine::Label>("textCondition");
    buttonSelect = BindClick(*this, "buttonSelect", &AssistantItem::OnClickSelected);
    tagAnchor = RequireChild("tagAnchor");
}

void AssistantItem::SetProperty(const AssistantProperty& property)
{
    _Property = &property;
    if (spriteHead != nullptr)
        spriteHead->SetSprite(ResourceManager::GetAssistantHead(std::to_string(property.id)));
    UpdateState();
}

bool AssistantItem::IsUnlocked() const
{
    return _Property != nullptr && ConditionOf(*_Property).met;
}

void AssistantItem::UpdateState()
{
    if (_Property == nullptr)
        return;
    const Condition condition = ConditionOf(*_Property);
    if (textCondition != nullptr) {
        textCondition->Object().SetActive(!condition.met);
        // The text is translated with "{0}" still in it, as that is the key, and the number goes
        // in afterwards: "Level {0} Unlock" with 5 reads "Level 5 Unlock". A translation without
        // the mark is shown as it is.
        std::string text = condition.format.empty() ? std::string() : Tr(condition.format);
        if (const auto at = text.find("{0}"); at != std::string::npos)
            text.replace(at, 3, std::to_string(_Property->unlockValue));
        textCondition->SetText(text);
    }
    if (spriteHead != nullptr)
        spriteHead->SetColor(condition.met ? kUnlockedTint : kLockedTint);
    if (buttonSelect != nullptr)
        buttonSelect->SetInteractable(condition.met);
    const AssistantServices* assistants = AssistantServices::Instance();
    // New means that the id is still listed in AssistantTag; the dialog removes it when the head
    // is selected.
    const bool fresh = assistants != nullptr && std::ranges::find(assistants->AssistantTag, _Property->id) !=
                                                    assistants->AssistantTag.end();
    if (tagAnchor != nullptr)
        UIHelper::ShowRedTag(*tagAnchor, fresh, TagOffset);
}

void AssistantItem::OnClickSelected()
{
    // Hides the tag at once, whatever the listener does; the id itself stays in AssistantTag until
    // the listener removes it.
    if (tagAnchor != nullptr)
        UIHelper::ShowRedTag(*tagAnchor, false, TagOffset);
    if (OnSelected)
        OnSelected(*this);
}

} // namespace Vornhal
