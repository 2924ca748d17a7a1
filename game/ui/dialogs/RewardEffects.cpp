#include "game/ui/dialogs/RewardEffects.h"

#include <spdlog/spdlog.h>

namespace Vornhal {

// The board's effect manager has not landed yet: the seam only says what it would play.
void RewardEffects::PlayCoins()
{
    spdlog::debug("Reward effect: coins");
}

void RewardEffects::PlayDiamonds()
{
    spdlog::debug("Reward effect: diamonds");
}

} // namespace Vornhal
