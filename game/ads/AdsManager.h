#pragma once

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Handle.h"
#include "game/ads/AdsProperty.h"
#include "game/foundation/Singleton.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vornhal {

class AdsInterface;
class NativeAd;

// Chooses the ad account and network, rotates accounts when one has shown enough videos today or
// keeps failing to load, tries an interstitial every 100 seconds of play, forwards banner requests
// and runs the rewarded-video flow behind every "watch a video" button. The one network adapter
// lives on the same host object.
//
// Show counts per account are kept in the preference store as plain keys: "lastLogin" (the game
// date of the last Load) and "showRecords" (JSON: record id -> videos shown that day).
class AdsManager : public Singleton<AdsManager> {
public:
    static constexpr std::string_view GoogleAds = "GoogleAds";
    static constexpr std::string_view VendorAds = "VendorAds";
    static constexpr std::string_view MoPubAds = "MoPubAds";
    static constexpr const char* LAST_LOGIN_KEY = "lastLogin";
    static constexpr const char* SHOW_RECORDS_KEY = "showRecords";
    static constexpr float INTERTITIAL_INTERVAL = 100; // seconds
    static constexpr std::int32_t MAX_FAILURE = 5;     // failed loads a run before a switch
    static constexpr const char* NOT_READY_TEXT = "Ads are not ready";

    bool IS_TEST = false;
    std::int32_t currentIndex = 0;
    bool AdsCarousel = false;
    std::vector<AdsProperty> adsConfigs;
    std::map<std::string, std::int32_t, std::less<>> showRecords;
    std::map<std::string, std::int32_t, std::less<>> failureRecords; // this run only
    AdsProperty currentConfig;
    std::vector<std::string> supportedPlatforms{std::string(GoogleAds), std::string(VendorAds),
                                                std::string(MoPubAds)};
    bool isInitialized = false;
    float intertitialTimer = INTERTITIAL_INTERVAL;

    // Reads the day's show counts, takes the backend's accounts when it sent any (else the local
    // "Data/AdsConfig" accounts), keeps the supported ones by weight and starts the adapter of
    // the first account under its limits. Runs once a run; later calls do nothing.
    void Load(const std::optional<std::vector<AdsProperty>>& remoteAccounts = std::nullopt);
    // Replaces the adapter by one for `config`; an unknown network leaves none.
    void Initialize(const AdsProperty& config);
    // The first account under its show and failure limits; currentIndex when all are spent.
    std::int32_t GetCurrentConfig() const;
    // A video of the current account was shown (stored at once); may switch accounts.
    void AddShowRecord();
    // A video of the current account failed to load; five in a run switch accounts.
    void AddFailureRecord();

    void SetBannerActive(bool active);
    void ShowInterstitial();

    // Starts ShowVideoSync on the manager's host.
    engine::RoutineHandle ShowVideo(std::function<void(bool)> callback, bool notice);
    // One rewarded video: `callback(true)` when the reward is earned, (false) when the video was
    // closed early or none could be had (then, with `notice`, a toast says so); not called when
    // there is no network at all. In test mode the reward comes at once and nothing is counted.
    engine::Routine ShowVideoSync(std::function<void(bool)> callback, bool notice);
    // Waits until Load has run, then calls `onerror`: the manager delivers no native ads.
    engine::Routine GetNative(NativeAd* view, std::function<void()> onsuccess, std::function<void()> onerror);
    bool IsNativeAvailable() const { return false; }

    AdsInterface* CurrentAdapter() const;

    // The driver's "ads" state of `manager`; none made yet reads as not initialized.
    static nlohmann::json State(const AdsManager* manager);
    // The live manager without making one.
    static AdsManager* Find();

protected:
    void OnFrame(float dt) override;

private:
    void StoreShowRecords();
    void SwitchTo(std::int32_t index);
    bool FingerDown();
    void SendEvent(const char* eventName);
    void PopNotReady();
    void CountVideoMission();

    engine::Handle<AdsInterface> currentAdsInstance;
};

} // namespace Vornhal
