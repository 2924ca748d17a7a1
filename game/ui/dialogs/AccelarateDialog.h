#pragma once

#include "game/display/Dialog.h"

namespace engine {
class ComponentRegistry;
class Label;
} // namespace engine

namespace Vornhal {

// Sells a speed-up of the earnings: SpeedUpDurationUseDiamond seconds for SpeedUpCostDiamond
// diamonds, or SpeedUpDurationVideo seconds for a rewarded video.
class AccelarateDialog : public Dialog {
public:
    static constexpr const char* COST_SOURCE = "Cost_Speedup";

    static void Register(engine::ComponentRegistry& registry);

    void OnClickDiamond();
    void OnClickVideo();

protected:
    void OnDialogCreated() override;
    void OnInit(const DialogArgs& args) override;

private:
    engine::Label* diamondSpeedupTime = nullptr;
    engine::Label* freeSpeedupTime = nullptr;
    engine::Label* costDiamond = nullptr;
};

} // namespace Vornhal
