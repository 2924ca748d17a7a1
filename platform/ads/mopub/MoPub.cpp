/*
 * Simulates an ad package that handles many units by id, as a component on the stage's object.
 * InitializeSdk must finish first; after that, banner, interstitial, video and native requests go
 * through Request, which loads on the stage and calls one of two callbacks. A fill is noted per
 * unit in mBanners, mInterstitialsReady or mVideosReady, except for native ads, and the show
 * methods read those. Callbacks are tied to mLife, so none reaches a component that is gone.
 */
#include "platform/ads/mopub/MoPub.h"

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "platform/ads/SimAdSettings.h"
#include "platform/ads/SimAdStage.h"

#include <spdlog/spdlog.h>

namespace platform::mopub {

MoPub* MoPub::Of(engine::Application& app)
{
    SimAdStage* stage = SimAdStage::Of(app);
    if (stage == nullptr)
        return nullptr;
    if (auto* mopub = stage->GetComponent<MoPub>())
        return mopub;
    return &stage->Object().AddComponent<MoPub>();
}

void MoPub::OnCreated()
{
    // An armed "no fill" takes back the videos the package holds.
    if (SimAdStage* stage = GetComponent<SimAdStage>())
        mNoFillSubscription = stage->OnNoFillArmed.Add([this] { mVideosReady.clear(); });
}

void MoPub::OnDestroyed()
{
    if (SimAdStage* stage = GetComponent<SimAdStage>())
        stage->OnNoFillArmed.Remove(mNoFillSubscription);
}

void MoPub::InitializeSdk(const std::string& adUnitId)
{
    SimAdStage* stage = GetComponent<SimAdStage>();
    if (stage == nullptr)
        return;
    SimAdSettings quick = SimAdSettings::Read(App().Config(), NETWORK);
    // Only the latency matters for the start: the callback ignores the result, and passing false
    // for video leaves an armed NoFill in place.
    quick.failureRate = 0;
    quick.fillRate = 1;
    stage->Load(quick, false, mLife, [this, adUnitId](AdLoadResult) {
        // Set before the event, so a handler may request ads right away.
        mInitialized = true;
        if (SimAdStage* s = GetComponent<SimAdStage>())
            s->MarkStarted(NETWORK);
        OnSdkInitializedEvent.Fire(adUnitId);
    });
}

void MoPub::Request(Kind kind, const std::string& unit, std::function<void()> filled,
                    std::function<void(const std::string&)> failed)
{
    SimAdStage* stage = GetComponent<SimAdStage>();
    if (stage == nullptr)
        return;
    // This failure runs the callback before Request returns, while the stage's results come after
    // the latency. A missing start is reported ahead of a unit absent from mPlugins.
    if (!mInitialized || mPlugins.find(unit) == mPlugins.end()) {
        // The package answers at once when it cannot even try.
        failed(!mInitialized ? "SDK not initialized" : "no plug-ins loaded for " + unit);
        return;
    }
    // Only Kind::Video can be answered by an armed NoFill and use it up.
    stage->Load(SimAdSettings::Read(App().Config(), NETWORK), kind == Kind::Video, mLife,
                [filled = std::move(filled), failed = std::move(failed)](AdLoadResult result) {
                    if (result == AdLoadResult::Filled)
                        filled();
                    else
                        failed(result == AdLoadResult::NoFill ? "NO_FILL" : "NETWORK_TIMEOUT");
                });
}

void MoPub::RequestBanner(const std::string& unit, BannerPosition /*position*/, float /*maxWidth*/,
                          float /*maxHeight*/)
{
    ForceRefresh(unit);
}

void MoPub::ForceRefresh(const std::string& unit)
{
    Request(
        Kind::Banner, unit,
        [this, unit] {
            // try_emplace leaves an existing entry alone, so a banner hidden through ShowBanner
            // stays hidden when refreshed; a new one starts shown.
            mBanners.try_emplace(unit, true);
            ApplyBanner();
            OnAdLoadedEvent.Fire(unit, 50.f);
        },
        [this, unit](const std::string& error) { OnAdFailedEvent.Fire(unit, error); });
}

void MoPub::ShowBanner(const std::string& unit, bool show)
{
    // Only units with a filled banner have an entry; for others the call changes nothing.
    auto it = mBanners.find(unit);
    if (it == mBanners.end())
        return;
    it->second = show;
    ApplyBanner();
}

void MoPub::DestroyBanner(const std::string& unit)
{
    if (mBanners.erase(unit) > 0)
        if (SimAdStage* stage = GetComponent<SimAdStage>())
            stage->HideBanner(unit);
}

void MoPub::ApplyBanner()
{
    SimAdStage* stage = GetComponent<SimAdStage>();
    if (stage == nullptr)
        return;
    // The stage shows one unit at a time, so with several marked shown the last in the loop wins.
    // With a shown and b hidden, a takes the strip and hiding b then does nothing, since b does
    // not hold it.
    for (const auto& [unit, shown] : mBanners) {
        if (shown)
            stage->ShowBanner("MoPub", unit);
        else
            stage->HideBanner(unit);
    }
}

void MoPub::RequestInterstitialAd(const std::string& unit)
{
    Request(
        Kind::Interstitial, unit,
        [this, unit] {
            mInterstitialsReady.insert(unit);
            OnInterstitialLoadedEvent.Fire(unit);
        },
        [this, unit](const std::string& error) { OnInterstitialFailedEvent.Fire(unit, error); });
}

bool MoPub::IsInterstitialReady(const std::string& unit) const
{
    return mInterstitialsReady.find(unit) != mInterstitialsReady.end();
}

void MoPub::ShowInterstitialAd(const std::string& unit)
{
    SimAdStage* stage = GetComponent<SimAdStage>();
    if (stage == nullptr || !IsInterstitialReady(unit))
        return;
    if (stage->ScreenShowing()) {
        // Another ad is on screen: this one is dismissed unseen and stays ready.
        OnInterstitialDismissedEvent.Fire(unit);
        return;
    }
    // Taken off the ready units before opening, so one fill allows one showing.
    mInterstitialsReady.erase(unit);
    std::weak_ptr<int> life = mLife;
    stage->ShowInterstitial("MoPub", [this, life, unit] {
        if (!life.expired())
            OnInterstitialDismissedEvent.Fire(unit);
    });
}

void MoPub::DestroyInterstitialAd(const std::string& unit)
{
    // Forgets a waiting ad only; one already on screen was removed when it was shown and still
    // reports its dismissal.
    mInterstitialsReady.erase(unit);
}

void MoPub::RequestRewardedVideo(const std::string& unit)
{
    Request(
        Kind::Video, unit,
        [this, unit] {
            mVideosReady.insert(unit);
            OnRewardedVideoLoadedEvent.Fire(unit);
        },
        [this, unit](const std::string& error) { OnRewardedVideoFailedEvent.Fire(unit, error); });
}

bool MoPub::HasRewardedVideo(const std::string& unit) const
{
    const SimAdStage* stage = GetComponent<SimAdStage>();
    return stage != nullptr && !stage->NoFillArmed() && mVideosReady.find(unit) != mVideosReady.end();
}

void MoPub::ShowRewardedVideo(const std::string& unit)
{
    SimAdStage* stage = GetComponent<SimAdStage>();
    if (stage == nullptr)
        return;
    if (!HasRewardedVideo(unit)) {
        // Unlike the interstitial, which returns quietly, a video that is not ready is reported
        // through an event.
        OnRewardedVideoFailedToPlayEvent.Fire(unit, "no video ready");
        return;
    }
    // Spent before opening; the callbacks below carry their own copy of the unit, because units
    // share these events.
    mVideosReady.erase(unit);
    std::weak_ptr<int> life = mLife;
    stage->ShowVideo(
        "MoPub", SimAdSettings::Read(App().Config(), NETWORK).videoLength,
        [this, life, unit] {
            if (!life.expired())
                OnRewardedVideoReceivedRewardEvent.Fire(unit, "coins", 1.f);
        },
        [this, life, unit] {
            if (!life.expired())
                OnRewardedVideoClosedEvent.Fire(unit);
        });
}

void MoPub::RequestNativeAd(const std::string& unit)
{
    Request(
        Kind::Native, unit,
        [this, unit] {
            // Nothing is stored for a native ad: the event hands over all its data, so there is no
            // ready state to ask for.
            OnNativeLoad.Fire(unit, NativeAdData{"Parking Rush", "Fit every car in the lot before the timer ends.",
                                                 "https://ads.mopub.invalid/native/main.png",
                                                 "https://ads.mopub.invalid/native/icon.png", "Play now",
                                                 "https://ads.mopub.invalid/native/click"});
        },
        [this, unit](const std::string& error) { OnNativeFail.Fire(unit, error); });
}

void MoPub::NativeClick(const std::string& unit, const std::string& clickUrl)
{
    // Only logs the click; no page is opened.
    spdlog::info("simulated MoPub native click on {}: {}", unit, clickUrl);
}

} // namespace platform::mopub
