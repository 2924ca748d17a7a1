/*
 * Offers one rewarded video as a component on the stage's own object, so Instance finds the same
 * one again while it lives there. LoadAd sets mLoaded on a fill, Show spends it, and the reward
 * and close events come back through callbacks given to the stage. Arming NoFill takes a held
 * video away through the subscription made in OnCreated.
 */
#include "platform/ads/admob/RewardBasedVideoAd.h"

#include "engine/scene/GameObject.h"
#include "platform/ads/SimAdSettings.h"
#include "platform/ads/SimAdStage.h"
#include "platform/ads/admob/MobileAds.h"

namespace platform::admob {

RewardBasedVideoAd* RewardBasedVideoAd::Instance(engine::Application& app)
{
    SimAdStage* stage = SimAdStage::Of(app);
    if (stage == nullptr)
        return nullptr;
    if (auto* video = stage->GetComponent<RewardBasedVideoAd>())
        return video;
    return &stage->Object().AddComponent<RewardBasedVideoAd>();
}

void RewardBasedVideoAd::OnCreated()
{
    // An armed "no fill" takes back the video this object holds.
    if (SimAdStage* stage = GetComponent<SimAdStage>())
        mNoFillSubscription = stage->OnNoFillArmed.Add([this] { mLoaded = false; });
}

void RewardBasedVideoAd::OnDestroyed()
{
    // The handler captures this, so it must leave the event before the component goes.
    if (SimAdStage* stage = GetComponent<SimAdStage>())
        stage->OnNoFillArmed.Remove(mNoFillSubscription);
}

void RewardBasedVideoAd::LoadAd(const AdRequest& /*request*/, const std::string& /*unitId*/)
{
    SimAdStage* stage = GetComponent<SimAdStage>();
    if (stage == nullptr)
        return;
    const bool started = MobileAds::Initialized(App());
    // The true marks a video load, the sort that an armed NoFill answers and that disarms it.
    stage->Load(MobileAds::Settings(App()), true, mLife, [this, started](AdLoadResult result) {
        if (result == AdLoadResult::Filled && started) {
            mLoaded = true;
            OnAdLoaded.Fire();
        } else {
            OnAdFailedToLoad.Fire(MobileAds::FailureMessage(result == AdLoadResult::NoFill, started));
        }
    });
}

bool RewardBasedVideoAd::IsLoaded() const
{
    const SimAdStage* stage = GetComponent<SimAdStage>();
    // The armed test also blocks Show; arming cleared mLoaded too, so a later disarm does not
    // bring the old video back.
    return mLoaded && stage != nullptr && !stage->NoFillArmed();
}

void RewardBasedVideoAd::Show()
{
    SimAdStage* stage = GetComponent<SimAdStage>();
    // A video asked for takes the screen from an interstitial (which closes).
    if (stage == nullptr || !IsLoaded())
        return;
    // Spent before opening: another Show needs another fill.
    mLoaded = false;
    std::weak_ptr<int> life = mLife;
    stage->ShowVideo(
        "Admob", MobileAds::Settings(App()).videoLength,
        [this, life] {
            if (!life.expired())
                OnAdRewarded.Fire(Reward{});
        },
        [this, life] {
            if (!life.expired())
                OnAdClosed.Fire();
        });
}

} // namespace platform::admob
