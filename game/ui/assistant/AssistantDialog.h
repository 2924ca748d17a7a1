#pragma once

#include "engine/routine/Routine.h"
#include "game/display/Dialog.h"
#include "game/foundation/NoticeHandler.h"

#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
class Image;
class Label;
class ParticleEmitter;
class ScrollList;
class Toggle;
} // namespace engine

namespace Vornhal {

class AssistantItem;
class IntimacyItem;
class SkillItem;

// The assistant dialog: the heads of all assistants, the selected one's picture in the skin it
// wears, its name and intimacy, the flower button (hearts when a flower goes, the get-flowers
// panel when none is left), and two tabs: the selected assistant's intimacy rewards and every
// skill with its accrued coins. Type "AssistantDialog"; properties assistantItem, intimacyItem
// and skillItem, the row templates.
class AssistantDialog : public Dialog {
public:
    // The flower burst spreads over this many reference units per unit of its radius.
    static constexpr float BurstUnit = 100;

    static void Register(engine::ComponentRegistry& registry);

    void OnToggleIntimacy(bool isOn);
    void OnToggleSkill(bool isOn);
    void OnFlowerAmountUpdate(const NoticeArgs& args);
    void OnSelectedAssistant(AssistantItem& item);
    void OnUpdateIntimacy();
    void OnUpdateSkin();
    void OnSortReward();
    void OnDressedSkin();
    void OnClickShow();
    void OnClickGet();
    void OnClickClose();
    // The back key: closes the get-flowers panel first.
    void OnBackKey() override;

    AssistantItem* SelectedAssistant() const { return selectedAssistant; }

    std::string assistantItem = "Prefabs/Dialogs/Assistant/AssistantItem";
    std::string intimacyItem = "Prefabs/Dialogs/Assistant/IntimacyItem";
    std::string skillItem = "Prefabs/Dialogs/Assistant/SkillItem";

protected:
    void OnDialogCreated() override;
    void OnPop(const DialogArgs& args) override;
    void OnDestroyed() override;

private:
    void FirstPop();
    int SelectedId() const;
    engine::Routine GetFlowerEffect();
    // A row from `path` under `list`, named `name` and numbered by `index`; none when the
    // template is missing or lacks T.
    template <class T>
    T* MakeRow(const std::string& path, engine::ScrollList* list, const char* name, std::size_t index);

    engine::ScrollList* intimacyList = nullptr;
    engine::ScrollList* skillList = nullptr;
    engine::ScrollList* headList = nullptr;
    engine::GameObject* flowerRoot = nullptr;
    engine::Image* spriteShow = nullptr;
    engine::Label* textAmount = nullptr;
    engine::Label* textFree = nullptr;
    engine::Label* textIntimacy = nullptr;
    engine::Label* textName = nullptr;
    engine::GameObject* flowersEffect = nullptr;
    engine::GameObject* iconFlower = nullptr;
    engine::ParticleEmitter* heartParticle = nullptr;
    engine::Toggle* toggleIntimacy = nullptr;
    std::vector<IntimacyItem*> intimacyItems;
    std::vector<AssistantItem*> assistantItems;
    std::vector<SkillItem*> skillItems;
    AssistantItem* selectedAssistant = nullptr;
    bool isInited = false;
};

} // namespace Vornhal
