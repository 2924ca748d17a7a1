#pragma once

namespace Vornhal {

// The fly-in bursts of the scene's effect manager that the reward dialogs play once the wallet
// is credited; nothing when the scene has no effect manager.
class RewardEffects {
public:
    RewardEffects() = delete;

    static void PlayCoins();
    static void PlayDiamonds();
};

} // namespace Vornhal
