#pragma once

#include "engine/scene/Component.h"
#include "platform/ads/vendor/IUnityAdsListener.h"
#include "platform/ads/vendor/VendorBanner.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Application;
}

namespace platform::vendor {

// The engine vendor's (simulated) ad package. It loads every placement it has been asked about
// by itself, tells its listeners when one is ready, and loads it again after each show; a
// placement whose load failed is tried again a few seconds later while anyone listens, and
// whenever it is asked about. Lives on the simulated ads' object.
class Advertisement final : public engine::Component {
public:
    static constexpr const char* NETWORK = "vendor";

    static Advertisement* Of(engine::Application& app);

    void Initialize(const std::string& gameId, bool testMode);
    bool isInitialized() const { return mInitialized; }
    bool testMode() const { return mTestMode; }
    // The placements set up for the game on the network's dashboard, rewarded or not (the
    // simulation learns them from the adapter).
    void ConfigurePlacement(const std::string& placementId, bool rewarded);
    void AddListener(IUnityAdsListener* listener);
    void RemoveListener(IUnityAdsListener* listener);

    // Ready to show now; asking names the placement, so the package starts loading it.
    bool IsReady(const std::string& placementId);
    void Show(const std::string& placementId);
    bool isShowing() const;

    VendorBanner& Banner() { return *mBanner; }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    enum class State { Loading, Ready, Failed };
    static constexpr float RETRY_SECONDS = 2;
    void LoadPlacement(const std::string& placementId);
    engine::Routine RetryLater(std::string placementId);
    template <class Fn>
    void Tell(Fn fn);

    std::shared_ptr<int> mLife = std::make_shared<int>(0);
    std::unique_ptr<VendorBanner> mBanner;
    std::vector<IUnityAdsListener*> mListeners;
    std::map<std::string, State> mPlacements;
    std::map<std::string, bool> mRewarded;
    std::string mGameId;
    bool mInitialized = false;
    bool mTestMode = false;
    bool mShowing = false;
    int mNoFillSubscription = 0;
};

} // namespace platform::vendor
