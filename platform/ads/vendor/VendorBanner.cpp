/*
 * Shows one banner once two conditions meet: it is wanted (Show was called) and it is loaded. Show
 * and a filled load both go through Apply, which does nothing until both hold, so the two may
 * happen in either order.
 */
#include "platform/ads/vendor/VendorBanner.h"

#include "engine/app/Application.h"
#include "platform/ads/SimAdSettings.h"
#include "platform/ads/SimAdStage.h"

namespace platform::vendor {

void VendorBanner::Load(const std::string& placementId, BannerLoadOptions options)
{
    SimAdStage* stage = SimAdStage::Of(mApp);
    // A call during a running load is dropped whole, and its callbacks are never called.
    if (stage == nullptr || mLoading)
        return;
    mPlacement = placementId;
    mLoading = true;
    stage->Load(SimAdSettings::Read(mApp.Config(), "vendor"), false, mLife,
                [this, options = std::move(options)](AdLoadResult result) {
                    mLoading = false;
                    if (result == AdLoadResult::Filled) {
                        mLoaded = true;
                        // Runs before loadCallback, so a waiting Show hears showCallback first.
                        Apply();
                        if (options.loadCallback)
                            options.loadCallback();
                    } else if (options.errorCallback) {
                        options.errorCallback(result == AdLoadResult::NoFill ? "banner: no fill" : "banner: load failed");
                    }
                });
}

void VendorBanner::Show(const std::string& placementId, BannerOptions options)
{
    mPlacement = placementId;
    mShowOptions = std::move(options);
    // Taken before the flags change, so that showing a visible banner again does not repeat
    // showCallback.
    const bool wasShown = mWanted && mLoaded;
    mWanted = true;
    if (!mLoaded && !mLoading)
        Load(placementId);
    if (!wasShown)
        Apply();
}

void VendorBanner::Hide(bool destroy)
{
    const bool wasShown = mWanted && mLoaded;
    // A load still running then finishes without showing anything. Unless destroy is set, mLoaded
    // stays, and the next Show needs no new load.
    mWanted = false;
    if (destroy)
        mLoaded = false;
    if (SimAdStage* stage = SimAdStage::Find(mApp))
        stage->HideBanner(mPlacement);
    if (wasShown && mShowOptions.hideCallback)
        mShowOptions.hideCallback();
}

void VendorBanner::Apply()
{
    if (!mWanted || !mLoaded)
        return;
    if (SimAdStage* stage = SimAdStage::Find(mApp))
        stage->ShowBanner("Vendor", mPlacement);
    if (mShowOptions.showCallback)
        mShowOptions.showCallback();
}

} // namespace platform::vendor
