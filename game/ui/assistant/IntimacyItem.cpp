/*
 * Draws one reward row of an assistant and pays the reward out on a tap. SetReward keeps a pointer
 * to the reward, sets the icon and the threshold text, then hands over to UpdateState, which works
 * out caption, colours and button from AssistantServices. OnClickGet tests the unlock conditions
 * again before it changes anything and reports through OnDressed or OnRewarded. The row stores no
 * worn or collected flag of its own, so UpdateState has to run again when that state changes
 * elsewhere.
 */
#include "game/ui/assistant/IntimacyItem.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/data/AssistantData.h"
#include "game/data/Texts.h"
#include "game/display/ListRow.h"
#include "game/display/ResourceManager.h"
#include "game/foundation/MathEx.h"
#include "game/services/AssistantServices.h"

#include <string>

namespace Vornhal {

namespace {

constexpr engine::Color kWhite{255, 255, 255, 255};
constexpr engine::Color kBlack{0, 0, 0, 255};
constexpr engine::Color kGrey{0x80, 0x80, 0x80, 255};

} // namespace

void IntimacyItem::Register(engine::ComponentRegistry& registry)
{
    registry.Register<IntimacyItem>("IntimacyItem");
}

void IntimacyItem::OnCreated()
{
    spriteMoney = Require<engine::Image>("spriteMoney");
    textAmount = Require<engine::Label>("spriteMoney/textAmount");
    spriteShow = Require<engine::Image>("spriteShow");
    textIntimacy = Require<engine::Label>("Heart/textIntimacy");
    buttonGet = BindClick(*this, "buttonGet", &IntimacyItem::OnClickGet);
    textGet = Require<engine::Label>("buttonGet/textGet");
}

// False also when no reward is set yet, so callers that need a money reward must test _Reward
// themselves, as IsCollected does.
bool IntimacyItem::IsSkin() const
{
    return _Reward != nullptr && static_cast<MoneyType>(_Reward->rewardType) == MoneyType::Skin;
}

bool IntimacyItem::IsCollected() const
{
    const AssistantServices* assistants = AssistantServices::Instance();
    return _Reward != nullptr && !IsSkin() && assistants != nullptr && assistants->IsRewarded(_Reward->id);
}

void IntimacyItem::SetReward(const AssistantReward& reward)
{
    // Set before IsSkin, which reads _Reward. Only the address is kept, so a temporary passed here
    // would leave the row with a dangling pointer.
    _Reward = &reward;
    const bool skin = IsSkin();
    // Both icons are switched on every call, so a row given a money reward after a skin, or the
    // reverse, shows just the one that fits.
    if (spriteMoney != nullptr) {
        spriteMoney->Object().SetActive(!skin);
        if (!skin)
            spriteMoney->SetSprite(ResourceManager::GetMutipleMoneyIcon(static_cast<MoneyType>(reward.rewardType)));
    }
    if (spriteShow != nullptr) {
        spriteShow->Object().SetActive(skin);
        if (skin)
            spriteShow->SetSprite(ResourceManager::GetAssistantShow(reward.skin));
    }
    if (textIntimacy != nullptr)
        textIntimacy->SetText(std::to_string(reward.unlockValue));
    UpdateState();
}

void IntimacyItem::UpdateState()
{
    const AssistantServices* assistants = AssistantServices::Instance();
    if (_Reward == nullptr || assistants == nullptr)
        return;
    const AssistantReward& reward = *_Reward;
    const bool skin = IsSkin();
    // Placeholder that stays while the reward is locked; the unlocked branch replaces it with the
    // real amount.
    if (textAmount != nullptr)
        textAmount->SetText("????");
    if (buttonGet != nullptr)
        buttonGet->Object().SetActive(true);

    // These defaults describe the locked state: done starts as true so that the button ends up
    // disabled and in DoneColor. With an unlockValue of 50, an intimacy of 49 is locked and 50 is
    // open.
    const char* caption = "Unlock";
    bool done = true;
    if (assistants->GetIntimacy(reward.assistant) < reward.unlockValue) {
        if (spriteShow != nullptr && skin)
            spriteShow->SetColor(kBlack);
        if (spriteMoney != nullptr && !skin)
            spriteMoney->SetColor(kGrey);
    } else {
        if (textAmount != nullptr)
            textAmount->SetText(MathEx::FormatLong(reward.rewardValue, 3));
        // Takes back the grey tint that an earlier locked pass may have left.
        if (spriteMoney != nullptr)
            spriteMoney->SetColor(kWhite);
        if (skin) {
            if (spriteShow != nullptr)
                spriteShow->SetColor(kWhite);
            // A skin is done only while it is the one worn; once the assistant wears another, the
            // next update offers "Dress" again.
            done = assistants->GetSkin(reward.assistant) == reward.skin;
            caption = done ? "Dressed" : "Dress";
        } else {
            done = assistants->IsRewarded(reward.id);
            caption = done ? "Received" : "Get";
        }
    }
    if (textGet != nullptr) {
        textGet->SetText(Tr(caption));
        textGet->SetColor(done ? DoneColor : GetColor);
    }
    if (buttonGet != nullptr)
        buttonGet->SetInteractable(!done);
}

void IntimacyItem::OnClickGet()
{
    AssistantServices* assistants = AssistantServices::Instance();
    if (_Reward == nullptr || assistants == nullptr)
        return;
    const AssistantReward& reward = *_Reward;
    // The button is off below the threshold and once collected; a late tap changes nothing.
    if (assistants->GetIntimacy(reward.assistant) < reward.unlockValue)
        return;
    if (IsSkin()) {
        assistants->SetSkin(reward.assistant, reward.skin);
        if (OnDressed)
            OnDressed();
        return;
    }
    // Leaves before ReceiveReward, so a second tap on a collected reward pays nothing.
    if (assistants->IsRewarded(reward.id))
        return;
    assistants->ReceiveReward(reward);
    // Redrawn before OnRewarded, so the listener runs with this row already refreshed. The skin
    // branch above leaves redrawing to the OnDressed listener.
    UpdateState();
    if (OnRewarded)
        OnRewarded();
}

} // namespace Vornhal
