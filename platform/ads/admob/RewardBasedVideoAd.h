#pragma once

#include "engine/scene/Component.h"
#include "platform/ads/AdEvent.h"
#include "platform/ads/admob/AdRequest.h"

#include <memory>
#include <string>

namespace engine {
class Application;
}

namespace platform::admob {

// The package's single shared rewarded-video object: load a video for a unit, show it; rewarded
// when watched to the end, closed when it goes. Lives on the simulated ads' object.
class RewardBasedVideoAd final : public engine::Component {
public:
    // None while the application quits.
    static RewardBasedVideoAd* Instance(engine::Application& app);

    AdEvent<> OnAdLoaded;
    AdEvent<std::string> OnAdFailedToLoad;
    AdEvent<Reward> OnAdRewarded;
    AdEvent<> OnAdClosed;

    void LoadAd(const AdRequest& request, const std::string& unitId);
    bool IsLoaded() const;
    void Show();

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    std::shared_ptr<int> mLife = std::make_shared<int>(0);
    bool mLoaded = false;
    int mNoFillSubscription = 0;
};

} // namespace platform::admob
