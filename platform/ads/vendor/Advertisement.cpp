/*
 * Keeps a load state for each placement and drives it through the ad stage: Loading becomes Ready
 * or Failed when the stage answers, and a show puts it back to Loading. Initialize,
 * ConfigurePlacement and IsReady can all start loads, but a placement named before Initialize only
 * waits as Loading until that call. Listeners hear the results through Tell. Rewarded placements
 * play a video that can end as Skipped, while the others show an interstitial.
 */
#include "platform/ads/vendor/Advertisement.h"

#include "engine/app/Application.h"
#include "engine/routine/Waits.h"
#include "engine/scene/GameObject.h"
#include "platform/ads/SimAdSettings.h"
#include "platform/ads/SimAdStage.h"

#include <algorithm>

namespace platform::vendor {

Advertisement* Advertisement::Of(engine::Application& app)
{
    SimAdStage* stage = SimAdStage::Of(app);
    if (stage == nullptr)
        return nullptr;
    if (auto* advertisement = stage->GetComponent<Advertisement>())
        return advertisement;
    return &stage->Object().AddComponent<Advertisement>();
}

void Advertisement::OnCreated()
{
    mBanner = std::make_unique<VendorBanner>(App());
    // An armed "no fill" takes back the ready videos; their reload then brings none.
    if (SimAdStage* stage = GetComponent<SimAdStage>())
        mNoFillSubscription = stage->OnNoFillArmed.Add([this] {
            // With no listeners the ready videos keep their state, though IsReady still answers no
            // for them while "no fill" is armed.
            if (mListeners.empty())
                return;
            for (const auto& [placement, rewarded] : mRewarded)
                if (rewarded && mPlacements[placement] == State::Ready)
                    LoadPlacement(placement);
        });
}

void Advertisement::OnDestroyed()
{
    // The subscribed callback captures this object, so the subscription has to end with it.
    if (SimAdStage* stage = GetComponent<SimAdStage>())
        stage->OnNoFillArmed.Remove(mNoFillSubscription);
}

void Advertisement::Initialize(const std::string& gameId, bool testMode)
{
    mGameId = gameId;
    mTestMode = testMode;
    if (SimAdStage* stage = GetComponent<SimAdStage>())
        stage->MarkStarted(NETWORK);
    // A repeated call still updates the game id and test mode, but must not load every placement
    // again.
    if (mInitialized)
        return;
    mInitialized = true;
    // The names are copied first because LoadPlacement writes to mPlacements, the map being walked
    // here.
    std::vector<std::string> named;
    for (const auto& [placement, state] : mPlacements)
        named.push_back(placement);
    for (const auto& placement : named)
        LoadPlacement(placement);
}

void Advertisement::ConfigurePlacement(const std::string& placementId, bool rewarded)
{
    // Set before the load, because LoadPlacement reads the flag to choose the kind of ad. A
    // placement that is already known keeps its state and only has its flag updated.
    mRewarded[placementId] = rewarded;
    if (mPlacements.find(placementId) == mPlacements.end())
        LoadPlacement(placementId);
}

void Advertisement::AddListener(IUnityAdsListener* listener)
{
    if (listener != nullptr && std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
        mListeners.push_back(listener);
}

void Advertisement::RemoveListener(IUnityAdsListener* listener)
{
    std::erase(mListeners, listener);
}

template <class Fn>
void Advertisement::Tell(Fn fn)
{
    // Callbacks may add or remove listeners, so the walk goes over a copy. A listener removed by
    // an earlier callback is skipped, and one added during the walk first hears the next event.
    const auto copy = mListeners;
    for (IUnityAdsListener* listener : copy)
        if (std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end())
            fn(*listener);
}

void Advertisement::LoadPlacement(const std::string& placementId)
{
    mPlacements[placementId] = State::Loading;
    SimAdStage* stage = GetComponent<SimAdStage>();
    if (stage == nullptr || !mInitialized)
        return; // loaded once the package starts
    const bool rewarded = mRewarded[placementId];
    stage->Load(SimAdSettings::Read(App().Config(), NETWORK), rewarded, mLife,
                [this, placementId](AdLoadResult result) {
                    if (result == AdLoadResult::Filled) {
                        mPlacements[placementId] = State::Ready;
                        Tell([&](IUnityAdsListener& l) { l.OnUnityAdsReady(placementId); });
                        return;
                    }
                    mPlacements[placementId] = State::Failed;
                    const std::string message = (result == AdLoadResult::NoFill ? "No fill for placement "
                                                                                 : "Load failed for placement ") +
                                                placementId;
                    Tell([&](IUnityAdsListener& l) { l.OnUnityAdsDidError(message); });
                    // Asked after Tell, since a listener may have removed itself on hearing the
                    // error.
                    if (!mListeners.empty())
                        StartRoutine(RetryLater(placementId));
                });
}

// Takes the id by value because the coroutine is still suspended after the caller's string may be
// gone. The state is checked again after the wait, as IsReady may have started a new load in the
// meantime.
engine::Routine Advertisement::RetryLater(std::string placementId)
{
    co_await engine::WaitSeconds(RETRY_SECONDS);
    if (mPlacements[placementId] == State::Failed && !mListeners.empty())
        LoadPlacement(placementId);
}

bool Advertisement::IsReady(const std::string& placementId)
{
    auto it = mPlacements.find(placementId);
    if (it == mPlacements.end() || it->second == State::Failed) {
        LoadPlacement(placementId);
        return false;
    }
    const SimAdStage* stage = GetComponent<SimAdStage>();
    const bool armed = stage != nullptr && stage->NoFillArmed() && mRewarded[placementId];
    return it->second == State::Ready && !armed;
}

bool Advertisement::isShowing() const
{
    const SimAdStage* stage = GetComponent<SimAdStage>();
    return mShowing || (stage != nullptr && stage->ScreenShowing());
}

void Advertisement::Show(const std::string& placementId)
{
    SimAdStage* stage = GetComponent<SimAdStage>();
    // IsReady also restarts a failed placement's load, so a refused show can still lead to a later
    // ready event. Listeners get a Failed finish here without a start.
    if (stage == nullptr || !IsReady(placementId)) {
        Tell([&](IUnityAdsListener& l) { l.OnUnityAdsDidFinish(placementId, ShowResult::Failed); });
        return;
    }
    mShowing = true;
    mPlacements[placementId] = State::Loading; // spent; loaded again after the show
    Tell([&](IUnityAdsListener& l) { l.OnUnityAdsDidStart(placementId); });
    std::weak_ptr<int> life = mLife;
    auto finished = [this, life, placementId](ShowResult result) {
        if (life.expired())
            return;
        mShowing = false;
        Tell([&](IUnityAdsListener& l) { l.OnUnityAdsDidFinish(placementId, result); });
        LoadPlacement(placementId);
    };
    if (!mRewarded[placementId]) {
        stage->ShowInterstitial("Vendor", [finished] { finished(ShowResult::Finished); });
        return;
    }
    // Shared by both callbacks, which outlive this call. If the first one runs before the closing
    // one, the result is Finished; if only the closing one runs, it is Skipped.
    auto watched = std::make_shared<bool>(false);
    stage->ShowVideo(
        "Vendor", SimAdSettings::Read(App().Config(), NETWORK).videoLength, [watched] { *watched = true; },
        [finished, watched] { finished(*watched ? ShowResult::Finished : ShowResult::Skipped); });
}

} // namespace platform::vendor
