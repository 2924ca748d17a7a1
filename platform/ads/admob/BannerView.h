#pragma once

#include "platform/ads/AdEvent.h"
#include "platform/ads/admob/AdRequest.h"

#include <memory>
#include <string>

namespace engine {
class Application;
}

namespace platform::admob {

// A banner unit at the bottom of the screen. Like the real package's view it shows itself once
// loaded unless hidden.
class BannerView {
public:
    BannerView(engine::Application& app, std::string unitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    AdEvent<> OnAdLoaded;
    AdEvent<std::string> OnAdFailedToLoad;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    // Hides it for good; no event comes after.
    void Destroy();
    bool IsLoaded() const { return mLoaded; }
    bool IsVisible() const { return mVisible; }
    const std::string& UnitId() const { return mUnitId; }

private:
    void Apply();

    engine::Application& mApp;
    std::string mUnitId;
    std::shared_ptr<int> mLife = std::make_shared<int>(0);
    bool mLoaded = false;
    bool mVisible = true;
};

} // namespace platform::admob
