#include "game/ui/dialogs/RewardedVideo.h"

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/ads/AdsManager.h"

namespace Vornhal {

void RewardedVideo::Show(engine::Component& owner, std::function<void()> onReward)
{
    AdsManager* ads = AdsManager::Instance();
    if (ads == nullptr)
        return;
    // The video may end after the scene (and the dialog) is gone.
    engine::Handle<engine::Component> alive(&owner);
    ads->ShowVideo(
        [alive, onReward = std::move(onReward)](bool rewarded) {
            if (rewarded && alive && onReward)
                onReward();
        },
        true);
}

} // namespace Vornhal
