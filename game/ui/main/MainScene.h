#pragma once

#include "engine/scene/Component.h"
#include "game/data/Types.h"
#include "game/display/Dialog.h"
#include "game/foundation/NoticeHandler.h"
#include "game/ui/main/ToggleBar.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class Button;
class ComponentRegistry;
class Label;
class Toggle;
} // namespace engine

namespace Vornhal {

class SettingsPanel;

// The main screen around the board: the wallet, the bottom bar of five feature toggles, the red
// tags on the features, the exchange notices, the assistant button's unlock, the cash and invite
// entries behind the backend's switch, the offline-earnings dialog at start, the music, and (in
// test mode) the test controls. Type "MainScene" on the canvas; properties widthToggleOff and
// widthToggleOn, the design widths of a bar toggle's two looks (only their ratio matters).
class MainScene : public engine::Component {
public:
    static constexpr float TagInterval = 5;
    static constexpr float NoticeInterval = 15;
    // Where each feature's red tag sits from its anchor, in reference units.
    static constexpr engine::Vec2 AssistantTagOffset{-20, -20};

    static void Register(engine::ComponentRegistry& registry);

    // The made-up name of an exchange notice with everything but its last four characters
    // replaced by "*".
    static std::string MaskName(const std::string& name);

    void OnToggleLucky(bool isOn);
    void OnToggleMission(bool isOn);
    void OnToggleAccelerate(bool isOn);
    void OnToggleWork(bool isOn);
    void OnToggleShop(bool isOn);
    void OnGroupToggle(engine::Toggle& toggle);
    void OnClickAssistant();
    void OnClickCash();
    void OnClickInvite();
    void OnClickUpgrade();

    void OnCoinUpdate(const NoticeArgs& args);
    void OnDiamondUpdate(const NoticeArgs& args);
    void OnUpdateRedTag(const NoticeArgs& args);
    void OnGuidePassed(const NoticeArgs& args);

    void RefreshRedTag(RedTagID id);
    void CheckAssistantState();
    // The exchange notice now, when the backend named products.
    void ShowExchangeNotice();

    ToggleBar::Widths RealWidths() const { return {realWidthToggleOff, realWidthToggleOn}; }
    float TagTimer() const { return tagTimer; }
    float NoticeTimer() const { return noticeTimer; }

    float widthToggleOff = 120;
    float widthToggleOn = 240;

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnFrame(float dt) override;

private:
    void BindToggle(engine::Toggle* toggle, void (MainScene::*handler)(bool));
    void RefreshCoins();
    void RefreshDiamonds();
    void ComputeToggleWidths();
    void RunAutomaticDialogs();
    static void Pop(DialogID id, const DialogArgs& args = {});
    static bool CashEntryOpen();
    // Shows or hides the cash entries, the invite button and the hint by the backend's state.
    void RefreshCashEntry(bool force);

    engine::Label* diamondAmount = nullptr;
    engine::Label* diamondAmountOff = nullptr;
    engine::Label* moneyAmount = nullptr;
    engine::Label* coinAmount = nullptr;
    engine::Label* coinAmountPlay = nullptr;
    engine::Label* assistantTitle = nullptr;
    engine::Animator* earnAnimator = nullptr;
    std::vector<engine::Toggle*> toggles;
    engine::GameObject* workTag = nullptr;
    engine::GameObject* missionTag = nullptr;
    engine::GameObject* luckyTag = nullptr;
    engine::GameObject* assistantTag = nullptr;
    engine::GameObject* cashGuide = nullptr;
    engine::GameObject* buttonInvite = nullptr;
    engine::GameObject* testRoot = nullptr;
    engine::Toggle* toggleCash = nullptr;
    engine::Button* buttonAssistant = nullptr;
    SettingsPanel* settings = nullptr;

    float realWidthToggleOff = 0;
    float realWidthToggleOn = 0;
    bool toggleLayoutDirty = false;
    float tagTimer = TagInterval;
    float noticeTimer = NoticeInterval;
    bool mTapChanged = false; // a bar toggle reported a change during the present tap
    bool mCashEntryShown = false;
};

} // namespace Vornhal
