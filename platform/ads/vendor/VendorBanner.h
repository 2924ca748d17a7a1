/*
 * Declares the banner and the optional callbacks its owner can pass in. Load fetches a banner,
 * Show asks for it to be visible and starts a load if none is there or running, and Hide withdraws
 * the wish.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Application;
}

namespace platform::vendor {

enum class BannerPosition { BOTTOM_CENTER };

struct BannerLoadOptions {
    std::function<void()> loadCallback;
    std::function<void(const std::string&)> errorCallback;
};

struct BannerOptions {
    std::function<void()> showCallback;
    std::function<void()> hideCallback;
};

// The vendor package's one banner.
class VendorBanner {
public:
    explicit VendorBanner(engine::Application& app) : mApp(app) {}

    void Load(const std::string& placementId, BannerLoadOptions options = {});
    void SetPosition(BannerPosition position) { mPosition = position; }
    // Shows the placement's banner (once it has loaded, if it is still loading).
    void Show(const std::string& placementId, BannerOptions options = {});
    void Hide(bool destroy = false);
    bool isLoaded() const { return mLoaded; }

private:
    void Apply();

    engine::Application& mApp;
    // Handed to the stage with each load, whose callback captures this object.
    std::shared_ptr<int> mLife = std::make_shared<int>(0);
    std::string mPlacement;
    BannerOptions mShowOptions;
    BannerPosition mPosition = BannerPosition::BOTTOM_CENTER;
    bool mLoaded = false;
    bool mLoading = false;
    // Set by Show and cleared by Hide, whether or not a banner has loaded yet.
    bool mWanted = false;
};

} // namespace platform::vendor
