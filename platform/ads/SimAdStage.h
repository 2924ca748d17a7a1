#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "platform/ads/AdEvent.h"
#include "platform/ads/SimAdSettings.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace engine {
class Application;
class Label;
} // namespace engine

namespace platform {

class SimAdScreen;

enum class AdLoadResult { Filled, NoFill, Failed };
// What the next rewarded video does: the player decides (Watch), it is watched to the end and
// closed (Reward), closed at once (Skip), or no network has one (NoFill).
enum class NextVideo { Watch, Reward, Skip, NoFill };

std::string_view NextVideoName(NextVideo next);

// What the simulated ad networks share: the screen they show ads on (a full-screen video or
// interstitial and a banner strip, drawn above the game as the last root object), the draw of a
// load's outcome after the network's latency, and the outcome of the next video that the
// automation driver may decide. One per application, on the kept object "Simulated Ads".
class SimAdStage final : public engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "Simulated Ads";
    static constexpr const char* TEMPLATE = "Prefabs/Ads/Stage";
    // Setting: seconds an interstitial stays before it closes itself (5; 0 closes it at once).
    static constexpr const char* INTERSTITIAL_LENGTH = "ads_interstitial_length";

    // Made on first use; none while the application quits.
    static SimAdStage* Of(engine::Application& app);
    static SimAdStage* Find(engine::Application& app);

    // After `settings.latency` seconds: Failed (at the failure rate), else Filled (at the fill
    // rate) or NoFill. A video load answers NoFill while the driver has armed it, and disarms it.
    // `done` is not called once `owner` has expired.
    void Load(const SimAdSettings& settings, bool video, std::weak_ptr<const void> owner,
              std::function<void(AdLoadResult)> done);

    void SetNextVideo(NextVideo next);
    NextVideo PeekNextVideo() const { return mNext; }
    // The armed "nofill": loaded videos are dropped, and the next video load gets none.
    bool NoFillArmed() const { return mNext == NextVideo::NoFill; }
    AdEvent<> OnNoFillArmed;

    // Which networks have been started.
    void MarkStarted(std::string_view network) { mStarted.emplace(network); }
    bool Started(std::string_view network) const { return mStarted.find(network) != mStarted.end(); }

    bool ScreenShowing() const;
    // A rewarded video of `length` seconds: `onRewarded` once it has played to the end, then
    // `onClosed` when it goes (by the close button, or by itself after a decided outcome).
    void ShowVideo(const std::string& network, double length, std::function<void()> onRewarded,
                   std::function<void()> onClosed);
    // An interstitial: `onClosed` when the player closes it or after ads_interstitial_length seconds.
    void ShowInterstitial(const std::string& network, std::function<void()> onClosed);
    // The banner strip at the bottom, for one banner unit at a time.
    void ShowBanner(const std::string& network, const std::string& unitId);
    void HideBanner(const std::string& unitId);
    bool BannerShowing() const;
    const std::string& BannerUnit() const { return mBannerUnit; }

    // The driver's view: next video, what the screen shows, the banner.
    nlohmann::json State() const;

protected:
    void OnCreated() override;
    void OnLateFrame(float dt) override;

private:
    engine::Routine LoadAfter(SimAdSettings settings, bool video, std::weak_ptr<const void> owner,
                              std::function<void(AdLoadResult)> done);
    AdLoadResult Draw(const SimAdSettings& settings, bool video);

    NextVideo mNext = NextVideo::Watch;
    std::set<std::string, std::less<>> mStarted;
    engine::GameObject* mBanner = nullptr;
    engine::Label* mBannerText = nullptr;
    SimAdScreen* mScreen = nullptr;
    std::string mBannerUnit;
};

} // namespace platform
