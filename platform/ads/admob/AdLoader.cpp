/*
 * Loads simulated native ads: LoadAd gives the shared stage a callback guarded by mLife, which
 * fires either the loaded event with a fixed ad or the failure event with a text.
 */
#include "platform/ads/admob/AdLoader.h"

#include "platform/ads/SimAdStage.h"
#include "platform/ads/admob/MobileAds.h"

namespace platform::admob {

AdLoader::AdLoader(engine::Application& app, std::string unitId) : mApp(app), mUnitId(std::move(unitId)) {}

AdLoader::~AdLoader()
{
    Destroy();
}

void AdLoader::LoadAd(const AdRequest& /*request*/)
{
    SimAdStage* stage = SimAdStage::Of(mApp);
    if (stage == nullptr || !mLife)
        return;
    // Read when the request is made: a start that comes during the wait does not rescue this load.
    const bool started = MobileAds::Initialized(mApp);
    stage->Load(MobileAds::Settings(mApp), false, mLife, [this, started](AdLoadResult result) {
        if (result == AdLoadResult::Filled && started)
            OnUnifiedNativeAdLoaded.Fire(std::make_shared<UnifiedNativeAd>(
                "Turbo Garage", "Tune your ride and win every street race!", "Install", "Loading/car",
                std::vector<std::string>{"Loading/background"}));
        else
            OnAdFailedToLoad.Fire(MobileAds::FailureMessage(result == AdLoadResult::NoFill, started));
    });
}

void AdLoader::Destroy()
{
    // Waiting loads find their owner expired and skip the callback, which holds a raw this.
    mLife.reset();
    OnUnifiedNativeAdLoaded.Clear();
    OnAdFailedToLoad.Clear();
}

} // namespace platform::admob
