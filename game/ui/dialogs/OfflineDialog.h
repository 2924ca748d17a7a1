#pragma once

#include "game/display/Dialog.h"

namespace engine {
class ComponentRegistry;
class Label;
} // namespace engine

namespace Vornhal {

// Pays the coins earned while the game was closed (PlayerService.mOfflineEarn) when it closes,
// however it closes: once, or twice after a rewarded video.
class OfflineDialog : public Dialog {
public:
    static void Register(engine::ComponentRegistry& registry);

    void OnClickDouble();
    int RewardRate() const { return rewardRate; }

protected:
    void OnDialogCreated() override;
    void OnPop(const DialogArgs& args) override;
    void OnHide() override;

private:
    engine::Label* textEarn = nullptr;
    int rewardRate = 1;
};

} // namespace Vornhal
