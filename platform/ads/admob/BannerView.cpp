/*
 * Drives one banner unit on the shared strip: a fill, Show, Hide and Destroy each change the state
 * and then call Apply, which alone decides whether the unit goes on the strip or leaves it.
 */
#include "platform/ads/admob/BannerView.h"

#include "platform/ads/SimAdStage.h"
#include "platform/ads/admob/MobileAds.h"

namespace platform::admob {

BannerView::BannerView(engine::Application& app, std::string unitId, AdSize /*size*/, AdPosition /*position*/)
    : mApp(app), mUnitId(std::move(unitId))
{
}

BannerView::~BannerView()
{
    Destroy();
}

void BannerView::LoadAd(const AdRequest& /*request*/)
{
    SimAdStage* stage = SimAdStage::Of(mApp);
    if (stage == nullptr || !mLife)
        return;
    const bool started = MobileAds::Initialized(mApp);
    stage->Load(MobileAds::Settings(mApp), false, mLife, [this, started](AdLoadResult result) {
        if (result == AdLoadResult::Filled && started) {
            mLoaded = true;
            Apply();
            OnAdLoaded.Fire();
        } else {
            OnAdFailedToLoad.Fire(MobileAds::FailureMessage(result == AdLoadResult::NoFill, started));
        }
    });
}

void BannerView::Show()
{
    mVisible = true;
    Apply();
}

void BannerView::Hide()
{
    mVisible = false;
    Apply();
}

void BannerView::Destroy()
{
    if (!mLife)
        return;
    // With mLife gone and mVisible false, Apply takes the hiding branch, which gives the strip
    // back if this unit holds it.
    mLife.reset();
    mVisible = false;
    Apply();
    OnAdLoaded.Clear();
    OnAdFailedToLoad.Clear();
}

void BannerView::Apply()
{
    // Find and not Of: no stage should be built just to hide a banner, as happens when the
    // destructor calls Destroy.
    SimAdStage* stage = SimAdStage::Find(mApp);
    if (stage == nullptr)
        return;
    if (mVisible && mLoaded && mLife)
        stage->ShowBanner("Admob", mUnitId);
    else
        stage->HideBanner(mUnitId);
}

} // namespace platform::admob
