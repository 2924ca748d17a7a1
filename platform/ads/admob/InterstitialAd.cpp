/*
 * Carries an interstitial from load to show: a fill sets mLoaded, Show spends it on the stage's
 * screen, and the close event follows when that ad goes. Destroy drops mLife, which silences both
 * waiting loads and an ad still on screen.
 */
#include "platform/ads/admob/InterstitialAd.h"

#include "platform/ads/SimAdStage.h"
#include "platform/ads/admob/MobileAds.h"

namespace platform::admob {

InterstitialAd::InterstitialAd(engine::Application& app, std::string unitId) : mApp(app), mUnitId(std::move(unitId)) {}

InterstitialAd::~InterstitialAd()
{
    Destroy();
}

void InterstitialAd::LoadAd(const AdRequest& /*request*/)
{
    SimAdStage* stage = SimAdStage::Of(mApp);
    if (stage == nullptr || !mLife)
        return;
    const bool started = MobileAds::Initialized(mApp);
    stage->Load(MobileAds::Settings(mApp), false, mLife, [this, started](AdLoadResult result) {
        if (result == AdLoadResult::Filled && started) {
            mLoaded = true;
            OnAdLoaded.Fire();
        } else {
            OnAdFailedToLoad.Fire(MobileAds::FailureMessage(result == AdLoadResult::NoFill, started));
        }
    });
}

void InterstitialAd::Show()
{
    SimAdStage* stage = SimAdStage::Of(mApp);
    if (stage == nullptr || !mLoaded || !mLife)
        return;
    if (stage->ScreenShowing()) {
        // Another ad is on screen: this one closes unseen and stays loaded.
        OnAdClosed.Fire();
        return;
    }
    // Cleared before the ad opens, so one fill pays for one showing and the next needs a new
    // LoadAd.
    mLoaded = false;
    // The screen may keep the callback longer than this object lives, so the weak copy is tested
    // before this is used.
    std::weak_ptr<int> life = mLife;
    stage->ShowInterstitial("Admob", [this, life] {
        if (!life.expired())
            OnAdClosed.Fire();
    });
}

void InterstitialAd::Destroy()
{
    mLife.reset();
    mLoaded = false;
    OnAdLoaded.Clear();
    OnAdFailedToLoad.Clear();
    OnAdClosed.Clear();
}

} // namespace platform::admob
