#pragma once

#include "game/display/Dialog.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class Label;
} // namespace engine

namespace Vornhal {

// Offers free coins for a rewarded video when a quick purchase could not be paid. Popped with
// [coins offered (double)]; the close button shows after CLOSE_DELAY seconds.
class FreeCoinsDialog : public Dialog {
public:
    static constexpr float CLOSE_DELAY = 2; // seconds
    static constexpr const char* SOURCE = "Free_Coins";

    static void Register(engine::ComponentRegistry& registry);

    void OnClickDouble();
    void ShowClose();
    double RewardValue() const { return rewardValue; }

protected:
    void OnDialogCreated() override;
    void OnPop(const DialogArgs& args) override;

private:
    engine::Label* textReward = nullptr;
    engine::Label* textTotal = nullptr;
    engine::GameObject* nativeView = nullptr;
    engine::GameObject* buttonClose = nullptr;
    double rewardValue = 0;
};

} // namespace Vornhal
