/*
 * Forwards each burst to the scene's effect manager, looked up anew on every call instead of being
 * kept.
 */
#include "game/ui/dialogs/RewardEffects.h"

#include "game/board/EffectManager.h"

namespace Vornhal {

void RewardEffects::PlayCoins()
{
    if (EffectManager* effects = EffectManager::Instance())
        effects->PlayCoinsEffect();
}

void RewardEffects::PlayDiamonds()
{
    if (EffectManager* effects = EffectManager::Instance())
        effects->PlayDiamondsEffect();
}

} // namespace Vornhal
