/*
 * Shows the assistants, lets the player pick one, send it flowers and look through its rewards and
 * the skills. Widgets are looked up once at creation, while the rows are built at the first pop
 * and kept for later ones. Picking a head leads to OnSelectedAssistant, which sets
 * selectedAssistant; the name, picture, intimacy and flower code all read the choice from there.
 * Reward rows are pooled and refilled for each assistant, and report back through callbacks that
 * redraw the picture or sort the list. Flowers come from a rewarded video, whose callback may
 * arrive after the dialog is gone.
 */
#include "game/ui/assistant/AssistantDialog.h"

#include "engine/app/Application.h"
#include "engine/app/RandomSource.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/routine/Waits.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Toggle.h"
#include "game/ads/AdsManager.h"
#include "game/data/AssistantData.h"
#include "game/data/ConfigService.h"
#include "game/data/GameConfig.h"
#include "game/data/Texts.h"
#include "game/display/ListRow.h"
#include "game/display/ResourceManager.h"
#include "game/foundation/NoticeEvent.h"
#include "game/foundation/NotificationCenter.h"
#include "game/services/AssistantServices.h"
#include "game/services/AudioManager.h"
#include "game/ui/assistant/AssistantItem.h"
#include "game/ui/assistant/IntimacyItem.h"
#include "game/ui/assistant/SkillItem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vornhal {

void AssistantDialog::Register(engine::ComponentRegistry& registry)
{
    Dialog::Register<AssistantDialog>(registry, "AssistantDialog")
        .Bind("assistantItem", &AssistantDialog::assistantItem)
        .Bind("intimacyItem", &AssistantDialog::intimacyItem)
        .Bind("skillItem", &AssistantDialog::skillItem);
}

// Finds the widgets and connects the taps. The lists stay empty here and are filled by FirstPop.
// Lookups that are used later are checked for null at each use, so a layout without one of them
// loses just that part.
void AssistantDialog::OnDialogCreated()
{
    headList = Require<engine::ScrollList>("Frame/headList");
    spriteShow = Require<engine::Image>("Frame/Stage/spriteShow");
    heartParticle = Require<engine::ParticleEmitter>("Frame/Stage/heartParticle");
    textName = Require<engine::Label>("Frame/Info/textName");
    textIntimacy = Require<engine::Label>("Frame/Info/Intimacy/textIntimacy");
    textAmount = Require<engine::Label>("Frame/Info/Stock/textAmount");
    iconFlower = RequireChild("Frame/Info/Stock/iconFlower");
    toggleIntimacy = Require<engine::Toggle>("Frame/Tabs/toggleIntimacy");
    auto* toggleSkill = Require<engine::Toggle>("Frame/Tabs/toggleSkill");
    intimacyList = Require<engine::ScrollList>("Frame/intimacyList");
    skillList = Require<engine::ScrollList>("Frame/skillList");
    flowerRoot = RequireChild("flowerRoot");
    textFree = Require<engine::Label>("flowerRoot/Panel/textFree");
    flowersEffect = RequireChild("flowersEffect");

    if (auto* button = Require<engine::Button>("Frame/Info/buttonShow"))
        button->AddClickListener([this] { OnClickShow(); });
    if (auto* button = Require<engine::Button>("flowerRoot/Panel/buttonGet"))
        button->AddClickListener([this] { OnClickGet(); });
    if (auto* button = Require<engine::Button>("flowerRoot/Panel/buttonFlowerClose"))
        button->AddClickListener([this] { OnClickClose(); });
    if (toggleIntimacy != nullptr)
        toggleIntimacy->AddChangeListener([this](bool isOn) { OnToggleIntimacy(isOn); });
    if (toggleSkill != nullptr)
        toggleSkill->AddChangeListener([this](bool isOn) { OnToggleSkill(isOn); });
}

void AssistantDialog::OnDestroyed()
{
    // The notice handler is added in FirstPop, so a dialog that was created but not popped has
    // nothing to take off.
    if (!isInited)
        return;
    if (NotificationCenter* notices = NotificationCenter::Instance())
        notices->Off(NoticeEvent::FlowerAmountUpdate, {this, &AssistantDialog::OnFlowerAmountUpdate});
}

// Callers pass the present size of their row vector as `index`, so rows are numbered from 0 in the
// order they are made. A null result means that no row could be made, and the callers then stop
// their loop.
template <class T>
T* AssistantDialog::MakeRow(const std::string& path, engine::ScrollList* list, const char* name, std::size_t index)
{
    engine::GameObject* content = list != nullptr ? list->Content() : nullptr;
    return content != nullptr ? MakeListRow<T>(*content, path, name, index) : nullptr;
}

void AssistantDialog::OnPop(const DialogArgs&)
{
    if (!isInited) {
        FirstPop();
    } else {
        // Unlock conditions, tags and skill states can change while the dialog is closed, so the
        // kept rows are brought up to date at each later pop.
        for (AssistantItem* head : assistantItems)
            head->UpdateState();
        for (SkillItem* skill : skillItems)
            skill->UpdateState();
    }
    if (heartParticle != nullptr) {
        // Hearts left from the previous showing are cleared, and the emitter stays inactive until
        // OnClickShow sends a flower.
        heartParticle->Stop(true);
        heartParticle->Object().SetActive(false);
    }
}

// Builds the head and skill rows once, opens the intimacy tab and selects the first head. The
// heads must exist before the selection, which in turn makes the first reward rows.
void AssistantDialog::FirstPop()
{
    isInited = true;
    const ConfigService* config = ConfigService::Instance();
    if (config != nullptr) {
        for (const AssistantProperty& property : config->assistantData.Properties()) {
            auto* head = MakeRow<AssistantItem>(assistantItem, headList, "AssistantItem", assistantItems.size());
            if (head == nullptr)
                break;
            head->OnSelected = [this](AssistantItem& item) { OnSelectedAssistant(item); };
            head->SetProperty(property);
            assistantItems.push_back(head);
        }
        for (const AssistantSkill& skill : config->assistantData.Skills()) {
            auto* row = MakeRow<SkillItem>(skillItem, skillList, "SkillItem", skillItems.size());
            if (row == nullptr)
                break;
            row->SetSkill(skill);
            skillItems.push_back(row);
        }
    }
    if (toggleIntimacy != nullptr)
        toggleIntimacy->SetIsOn(true, false);
    // Called directly so that the two lists match the tab whether or not setting the toggle
    // reports a change.
    OnToggleIntimacy(true);
    if (!assistantItems.empty())
        OnSelectedAssistant(*assistantItems.front());
    if (textFree != nullptr)
        textFree->SetText("x" + std::to_string(GameConfig::Instance().VideoFlowerAmount));
    if (NotificationCenter* notices = NotificationCenter::Instance())
        notices->On(NoticeEvent::FlowerAmountUpdate, {this, &AssistantDialog::OnFlowerAmountUpdate});
    // Fills the amount label now, as the notice just subscribed to brings later changes only.
    OnFlowerAmountUpdate({});
}

// Switching tabs reports one toggle going off and the other going on. The off report is ignored
// because the handler of the tab going on sets both lists.
void AssistantDialog::OnToggleIntimacy(bool isOn)
{
    if (!isOn)
        return;
    if (intimacyList != nullptr)
        intimacyList->Object().SetActive(true);
    if (skillList != nullptr)
        skillList->Object().SetActive(false);
}

void AssistantDialog::OnToggleSkill(bool isOn)
{
    if (!isOn)
        return;
    if (skillList != nullptr)
        skillList->Object().SetActive(true);
    if (intimacyList != nullptr)
        intimacyList->Object().SetActive(false);
}

void AssistantDialog::OnFlowerAmountUpdate(const NoticeArgs&)
{
    const AssistantServices* assistants = AssistantServices::Instance();
    if (textAmount != nullptr && assistants != nullptr)
        textAmount->SetText("x" + std::to_string(assistants->FlowerAmount()));
}

// 0 stands for no selection, and the callers that act on an assistant test for it.
int AssistantDialog::SelectedId() const
{
    const AssistantProperty* property = selectedAssistant != nullptr ? selectedAssistant->Property() : nullptr;
    return property != nullptr ? property->id : 0;
}

void AssistantDialog::OnSelectedAssistant(AssistantItem& item)
{
    selectedAssistant = &item;
    OnUpdateIntimacy();
    OnUpdateSkin();
    const int id = SelectedId();
    // The id has to leave AssistantTag before UpdateState below, which reads that list to decide
    // whether the red tag shows.
    if (AssistantServices* assistants = AssistantServices::Instance())
        std::erase(assistants->AssistantTag, id);
    // The head picked without a tap (the first one, at the first pop) drops its tag too.
    item.UpdateState();

    engine::GameObject* content = intimacyList != nullptr ? intimacyList->Content() : nullptr;
    const ConfigService* config = ConfigService::Instance();
    if (content == nullptr || config == nullptr)
        return;
    // Hides every row first, so that rows left over from an assistant with more rewards stay
    // hidden after the refill.
    for (std::size_t i = 0; i < content->ChildCount(); ++i)
        content->Child(i).SetActive(false);
    const auto rewards = config->assistantData.GetRewardList(id);
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        // With three rows made so far and five rewards, rewards 0 to 2 refill existing rows and 3
        // and 4 make new ones; with two rewards the third row stays hidden. Reuse goes by child
        // position, not by intimacyItems, because OnSortReward changes the order of the children
        // but not of the vector.
        if (i < intimacyItems.size()) {
            engine::GameObject& reused = content->Child(i);
            reused.SetActive(true);
            if (auto* row = reused.GetComponent<IntimacyItem>())
                row->SetReward(*rewards[i]);
            continue;
        }
        auto* row = MakeRow<IntimacyItem>(intimacyItem, intimacyList, "IntimacyItem", intimacyItems.size());
        if (row == nullptr)
            break;
        row->SetReward(*rewards[i]);
        // Set once, when the row is made: a reused row keeps its callbacks, and they act on
        // whatever assistant is selected at the time.
        row->OnDressed = [this] { OnDressedSkin(); };
        row->OnRewarded = [this] { OnSortReward(); };
        intimacyItems.push_back(row);
    }
    OnSortReward();
}

void AssistantDialog::OnUpdateIntimacy()
{
    const AssistantServices* assistants = AssistantServices::Instance();
    const AssistantProperty* property = selectedAssistant != nullptr ? selectedAssistant->Property() : nullptr;
    if (property == nullptr || assistants == nullptr)
        return;
    if (textIntimacy != nullptr)
        textIntimacy->SetText(std::to_string(assistants->GetIntimacy(property->id)));
    if (textName != nullptr)
        textName->SetText(Tr(property->name));
}

void AssistantDialog::OnUpdateSkin()
{
    const AssistantServices* assistants = AssistantServices::Instance();
    const int id = SelectedId();
    if (spriteShow != nullptr && assistants != nullptr && id != 0)
        spriteShow->SetSprite(ResourceManager::GetAssistantShow(assistants->GetSkin(id)));
}

// Moves collected rewards below the others, which keep their order. Children A, B, C, D with A and
// C collected become B, D, C, A.
void AssistantDialog::OnSortReward()
{
    engine::GameObject* content = intimacyList != nullptr ? intimacyList->Content() : nullptr;
    if (content == nullptr)
        return;
    // The children are gathered before any is moved, since moving one during the walk would shift
    // the positions still to be read.
    std::vector<engine::GameObject*> kept;
    std::vector<engine::GameObject*> collected;
    for (std::size_t i = 0; i < content->ChildCount(); ++i) {
        engine::GameObject& child = content->Child(i);
        const auto* row = child.GetComponent<IntimacyItem>();
        (row != nullptr && row->IsCollected() ? collected : kept).push_back(&child);
    }
    // The first collected row goes to the very end, the next just before it, and so on.
    std::ranges::reverse(collected);
    kept.insert(kept.end(), collected.begin(), collected.end());
    // Positions are given out in rising order, so placing a row does not disturb those already
    // placed before it.
    for (std::size_t i = 0; i < kept.size(); ++i)
        kept[i]->SetSiblingIndex(static_cast<int>(i));
}

void AssistantDialog::OnDressedSkin()
{
    OnUpdateSkin();
    // All skin rows are refreshed, not just the tapped one, because the new skin replaces the one
    // worn before.
    for (IntimacyItem* row : intimacyItems)
        if (row->IsSkin())
            row->UpdateState();
}

// Sends one flower to the selected assistant, or opens the get-flowers panel when none is left.
// The intimacy number and the rows are redrawn afterwards, as they depend on the value the flower
// raises.
void AssistantDialog::OnClickShow()
{
    AssistantServices* assistants = AssistantServices::Instance();
    const int id = SelectedId();
    if (assistants == nullptr || id == 0)
        return;
    if (assistants->FlowerAmount() <= 0) {
        if (flowerRoot != nullptr)
            flowerRoot->SetActive(true);
        return;
    }
    assistants->SendFlower(id);
    if (heartParticle != nullptr) {
        heartParticle->Object().SetActive(true);
        heartParticle->Restart();
    }
    OnUpdateIntimacy();
    for (IntimacyItem* row : intimacyItems)
        if (row->Object().ActiveSelf())
            row->UpdateState();
}

void AssistantDialog::OnClickGet()
{
    AdsManager* ads = AdsManager::Instance();
    if (ads == nullptr)
        return;
    // The video's callback can outlive the dialog, so it holds a handle that yields null by then
    // instead of a plain `this`.
    engine::Handle<AssistantDialog> self(this);
    ads->ShowVideo(
        [self](bool success) {
            AssistantServices* assistants = AssistantServices::Instance();
            if (!success || assistants == nullptr)
                return;
            // Credited before the dialog is looked up, so the player gets the flowers even when
            // the dialog has gone in the meantime.
            assistants->SetFlowerAmount(assistants->FlowerAmount() + GameConfig::Instance().VideoFlowerAmount);
            AssistantDialog* dialog = self.Get();
            if (dialog == nullptr)
                return;
            if (dialog->flowerRoot != nullptr)
                dialog->flowerRoot->SetActive(false);
            if (dialog->IsLive())
                dialog->StartRoutine(dialog->GetFlowerEffect());
        },
        true);
}

void AssistantDialog::OnClickClose()
{
    if (flowerRoot != nullptr)
        flowerRoot->SetActive(false);
}

void AssistantDialog::OnBackKey()
{
    if (flowerRoot != nullptr && flowerRoot->ActiveSelf()) {
        OnClickClose();
        return;
    }
    Dialog::OnBackKey();
}

// Scatters the flowers around the centre, then sends them one by one to the stock icon. With ten
// flowers the last one leaves after 0.8 + 10 * 0.05 = 1.3 s and lands at 1.8 s, when the effect is
// hidden.
engine::Routine AssistantDialog::GetFlowerEffect()
{
    if (flowersEffect == nullptr)
        co_return;
    flowersEffect->SetActive(true);
    engine::RandomSource& random = App().Random();
    const engine::Vec2 centre = flowersEffect->Transform().WorldPosition();
    const std::size_t count = flowersEffect->ChildCount();
    for (std::size_t i = 0; i < count; ++i) {
        engine::GameObject& flower = flowersEffect->Child(i);
        // An earlier run left the flowers at the icon, so each goes back to the middle first.
        flower.Transform().SetAnchoredPosition({0, 0});
        const float angle = random.Range(0.f, 2.f * std::numbers::pi_v<float>);
        // Between 0.5 and 2 times BurstUnit, so 50 to 200 units from the centre.
        const float radius = random.Range(0.5f, 2.f) * BurstUnit;
        engine::RunTween(flower, engine::MoveTo(flower, {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)}, 0.5f));
    }
    // The scatter takes 0.5 s, which leaves the flowers resting for 0.3 s.
    co_await engine::WaitSeconds(0.8f);
    // The child count is checked again because children may have gone during the waits.
    for (std::size_t i = 0; i < count && i < flowersEffect->ChildCount(); ++i) {
        co_await engine::WaitSeconds(0.05f);
        engine::GameObject& flower = flowersEffect->Child(i);
        const engine::Vec2 target = iconFlower != nullptr ? iconFlower->Transform().WorldPosition() : centre;
        engine::RunTween(flower, engine::MoveTo(flower, target, 0.5f));
        if (AudioManager* audio = AudioManager::Instance())
            audio->PlaySFX(AudioId::Coin, false, 0.5f);
    }
    // As long as the flight of the last flower, so that it arrives before the effect is hidden.
    co_await engine::WaitSeconds(0.5f);
    flowersEffect->SetActive(false);
}

} // namespace Vornhal
