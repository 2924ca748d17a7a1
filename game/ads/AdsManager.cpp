/*
 * Chooses which ad account is in use, keeps one network adapter for it and passes the game's ad
 * requests on. Load reads the day's show counts, sorts the usable accounts by weight and starts
 * the first one that is not spent. The adapter reports shown and failed videos back, and these
 * counts move the rotation to another account. A rewarded video runs as a routine on the adapter,
 * while the manager waits for it and makes sure the caller gets an answer even if the adapter is
 * replaced.
 */
#include "game/ads/AdsManager.h"

#include "engine/app/Application.h"
#include "engine/app/ViewSystem.h"
#include "engine/routine/Waits.h"
#include "engine/scene/GameObject.h"
#include "game/ads/AdsAdapterFactory.h"
#include "game/ads/AdsConfig.h"
#include "game/ads/AdsInterface.h"
#include "game/backend/UmengManager.h"
#include "game/data/GameConfig.h"
#include "game/data/Types.h"
#include "game/display/MessageManager.h"
#include "game/foundation/NoticeEvent.h"
#include "game/foundation/NotificationCenter.h"
#include "game/foundation/TimeHelper.h"
#include "game/persistence/StoreTransaction.h"
#include "game/services/MissionService.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace Vornhal {

void AdsManager::Load(const std::optional<std::vector<AdsProperty>>& remoteAccounts)
{
    // The accounts are set up once; later calls, even with other remote accounts, change nothing.
    if (isInitialized)
        return;
    auto& prefs = App().Prefs();
    const DateTime now = TimeHelper::NowDate();
    const std::string lastText = prefs.GetString(LAST_LOGIN_KEY, TimeHelper::StartTime().ToText());
    // A date that cannot be parsed falls back to the start time, so it normally counts as another
    // day and the counts begin at zero.
    const DateTime last = DateTime::Parse(lastText).value_or(TimeHelper::StartTime());

    showRecords.clear();
    if (TimeHelper::NotSameDay(last, now)) {
        // The old day's counts go before the new date is stored: a kill in between must not
        // carry them into the new day.
        prefs.SetString(SHOW_RECORDS_KEY, "{}");
    } else {
        // A damaged record reads as no shows today rather than stopping the ads.
        const auto stored = nlohmann::json::parse(prefs.GetString(SHOW_RECORDS_KEY, "{}"), nullptr, false);
        // Entries are checked one by one: {"a": 2, "b": "x"} restores 2 for a and skips b.
        if (stored.is_object())
            for (const auto& [id, count] : stored.items())
                if (count.is_number_integer())
                    showRecords[id] = count.get<std::int32_t>();
    }
    prefs.SetString(LAST_LOGIN_KEY, now.ToText());

    std::vector<AdsProperty> accounts;
    // An empty remote list is treated like a missing one.
    if (remoteAccounts && !remoteAccounts->empty()) {
        spdlog::info("Using the remote ad accounts: {}", remoteAccounts->size());
        accounts = *remoteAccounts;
    } else {
        spdlog::info("No remote ad accounts; using the local ones");
        accounts = AdsConfig::Local().properties;
    }

    // Accounts of unsupported platforms are dropped before sorting, so currentIndex always refers
    // to this filtered, sorted list.
    adsConfigs.clear();
    for (auto& account : accounts)
        if (std::find(supportedPlatforms.begin(), supportedPlatforms.end(), account.platform) != supportedPlatforms.end())
            adsConfigs.push_back(std::move(account));

    if (!adsConfigs.empty()) {
        // Heaviest first, and equal weights keep their listed order: weights 1, 5, 5 become 5, 5,
        // 1 with the two fives in their old order.
        std::stable_sort(adsConfigs.begin(), adsConfigs.end(),
                         [](const AdsProperty& a, const AdsProperty& b) { return a.weight > b.weight; });
        AdsCarousel = true;
    } else if (!AdsCarousel) {
        spdlog::info("No supported ad account; no ads");
        // Having no ads is also a finished state; GetNative waits for this flag.
        isInitialized = true;
        return;
    }

    // Needs both the restored counts and the sorted list, so it must follow them.
    currentIndex = GetCurrentConfig();
    spdlog::info("Ad account rotation from account {}", currentIndex);
    Initialize(adsConfigs[static_cast<std::size_t>(currentIndex)]);
}

// Replaces the adapter. The old one is disposed before the new one is created, so its handlers and
// ad objects are gone when the new one subscribes.
void AdsManager::Initialize(const AdsProperty& config)
{
    if (AdsInterface* old = CurrentAdapter()) {
        old->Dispose();
        old->Destroy();
    }
    currentAdsInstance.Reset();
    currentConfig = config;
    AdsInterface* adapter = CreateAdsAdapter(currentConfig.platform, Object());
    // A platform without an adapter still ends initialized, and video requests then get the
    // not-ready message.
    if (adapter == nullptr) {
        isInitialized = true;
        return;
    }
    currentAdsInstance = adapter;
    // Both hooks are set before the adapter starts, because starting may already load a video
    // whose failure has to be counted.
    adapter->OnVideoError = [this] { AddFailureRecord(); };
    adapter->OnVideoShown = [this] { AddShowRecord(); };
    adapter->Initialize(currentConfig, IS_TEST);
    isInitialized = true;
}

// Returns the first account below both its daily shows and the failure limit. With limits 3 and 5
// and 3 and 1 shows, the result is 1. If all are spent it returns the current index, which
// SwitchTo ignores, so the current account stays.
std::int32_t AdsManager::GetCurrentConfig() const
{
    for (std::size_t i = 0; i < adsConfigs.size(); ++i) {
        const AdsProperty& account = adsConfigs[i];
        const std::string& id = account.GetRecordId();
        const auto shown = showRecords.find(id);
        const auto failed = failureRecords.find(id);
        const bool spent = (shown != showRecords.end() && shown->second >= account.maxTimes) ||
                           (failed != failureRecords.end() && failed->second >= MAX_FAILURE);
        if (!spent)
            return static_cast<std::int32_t>(i);
    }
    return currentIndex;
}

void AdsManager::AddShowRecord()
{
    const std::string id = currentConfig.GetRecordId();
    const std::int32_t count = ++showRecords[id];
    // Stored at every show and before any switch, so that a restart on the same day continues from
    // the right count.
    StoreShowRecords();
    if (!AdsCarousel || currentIndex < 0 || static_cast<std::size_t>(currentIndex) >= adsConfigs.size())
        return;
    // With maxTimes 3, the first two shows return here and the third goes on to look for another
    // account.
    if (count < adsConfigs[static_cast<std::size_t>(currentIndex)].maxTimes)
        return;
    const std::int32_t index = GetCurrentConfig();
    spdlog::info("Ad account reached its daily shows; switching to account {}", index);
    SwitchTo(index);
}

// Failures are kept in memory and not stored, so every start of the game gives each account a new
// chance. They add up over the run; a successful video does not reset them.
void AdsManager::AddFailureRecord()
{
    const std::string id = currentConfig.GetRecordId();
    const std::int32_t count = ++failureRecords[id];
    if (!AdsCarousel || count <= MAX_FAILURE - 1)
        return;
    const std::int32_t index = GetCurrentConfig();
    spdlog::info("Ad account failed to load 5 times; switching to account {}", index);
    SwitchTo(index);
}

void AdsManager::SwitchTo(std::int32_t index)
{
    // Staying on the same account must not rebuild its adapter, which would throw away ads already
    // loaded.
    if (index == currentIndex || index < 0 || static_cast<std::size_t>(index) >= adsConfigs.size())
        return;
    currentIndex = index;
    Initialize(adsConfigs[static_cast<std::size_t>(index)]);
}

void AdsManager::StoreShowRecords()
{
    nlohmann::json stored = nlohmann::json::object();
    for (const auto& [id, count] : showRecords)
        stored[id] = count;
    App().Prefs().SetString(SHOW_RECORDS_KEY, stored.dump());
}

void AdsManager::SetBannerActive(bool active)
{
    if (AdsInterface* adapter = CurrentAdapter())
        adapter->SetBannerActive(active);
}

void AdsManager::ShowInterstitial()
{
    AdsInterface* adapter = CurrentAdapter();
    if (adapter != nullptr && adapter->IsInterstitialAvailable())
        adapter->ShowInterstitial();
}

void AdsManager::OnFrame(float dt)
{
    intertitialTimer -= dt;
    // While a finger is down the timer stays at or below zero, so the ad comes on the first frame
    // after release. The timer restarts even if no ad was available, and the next try is a full
    // interval later.
    if (intertitialTimer <= 0 && !FingerDown()) {
        intertitialTimer = INTERTITIAL_INTERVAL;
        ShowInterstitial();
    }
}

bool AdsManager::FingerDown()
{
    const engine::ViewSystem* view = engine::ViewSystem::Of(App());
    // Without a view system no finger counts as down.
    return view != nullptr && view->Input().PointerDown();
}

engine::RoutineHandle AdsManager::ShowVideo(std::function<void(bool)> callback, bool notice)
{
    return StartRoutine(ShowVideoSync(std::move(callback), notice));
}

engine::Routine AdsManager::ShowVideoSync(std::function<void(bool)> callback, bool notice)
{
    // Test mode grants the reward at once, without an ad, an event or a mission count.
    if (GameConfig::Instance().IsTest()) {
        if (callback)
            callback(true);
        co_return;
    }
    SendEvent("video_click");
    AdsInterface* adapter = CurrentAdapter();
    if (adapter == nullptr) {
        SendEvent("video_fail");
        if (notice)
            PopNotReady();
        co_return;
    }
    // Shared, because the two callbacks below are held by the adapter's routine and this routine
    // reads the flag after that one ends.
    auto answered = std::make_shared<bool>(false);
    auto onResult = [this, callback, answered](bool ok) {
        *answered = true;
        SendEvent(ok ? "video_complete" : "video_fail");
        // What the video pays and the day's video count are stored as one.
        StoreTransaction reward;
        // Runs inside the transaction, so whatever the callback stores is committed together with
        // the mission count.
        if (callback)
            callback(ok);
        if (ok)
            CountVideoMission();
        reward.Commit();
    };
    // When no video loads, the adapter calls this first and then onResult(false), so the caller's
    // callback still gets its answer.
    auto onError = [this, notice, answered] {
        *answered = true;
        SendEvent("video_fail");
        if (notice)
            PopNotReady();
    };
    // On the adapter, so that it dies with it; an account switch can replace it mid-way.
    engine::RoutineHandle run = adapter->StartRoutine(adapter->ShowVideoSync(onResult, onError));
    // Resumes both when the adapter's routine finished and when it went with its adapter; the flag
    // tells the two apart.
    co_await run;
    if (!*answered) {
        // The adapter went (an account switch) before it answered: as if no video had loaded.
        onError();
        onResult(false);
    }
}

// Waits until the accounts are set up and then reports an error, whichever adapter is active;
// callers should be ready to show no native ad.
engine::Routine AdsManager::GetNative(NativeAd* /*view*/, std::function<void()> /*onsuccess*/,
                                      std::function<void()> onerror)
{
    co_await engine::WaitUntil([this] { return isInitialized; });
    if (onerror)
        onerror();
}

// An adapter marked for destruction counts as none, so no request reaches one that has been
// disposed.
AdsInterface* AdsManager::CurrentAdapter() const
{
    AdsInterface* adapter = currentAdsInstance.Get();
    return adapter != nullptr && !adapter->IsDestroying() ? adapter : nullptr;
}

void AdsManager::SendEvent(const char* eventName)
{
    if (UmengManager* analytics = UmengManager::Instance())
        analytics->CountEvent(eventName);
}

void AdsManager::PopNotReady()
{
    if (MessageManager* messages = MessageManager::Instance())
        messages->PopMessage(NOT_READY_TEXT);
}

void AdsManager::CountVideoMission()
{
    // Counted before the notice goes out, so that listeners read the new number.
    if (MissionService* missions = MissionService::Instance())
        missions->CountDailyOnce(DailyType::VideoTimes);
    if (NotificationCenter* center = NotificationCenter::Instance())
        center->Emit(NoticeEvent::MissionUpdate, {MissionType::Daily});
}

AdsManager* AdsManager::Find()
{
    // The disposed check comes first, so that asking during shutdown gives null instead of
    // reaching for the instance.
    return IsDisposed() ? nullptr : Instance();
}

nlohmann::json AdsManager::State(const AdsManager* manager)
{
    if (manager == nullptr)
        return {{"initialized", false}, {"account", nullptr}, {"network", nullptr}};
    const AdsInterface* adapter = manager->CurrentAdapter();
    nlohmann::json records = nlohmann::json::object();
    for (const auto& [id, count] : manager->showRecords)
        records[id] = count;
    nlohmann::json failures = nlohmann::json::object();
    for (const auto& [id, count] : manager->failureRecords)
        failures[id] = count;
    nlohmann::json state = {{"initialized", manager->isInitialized},
                            {"index", manager->currentIndex},
                            {"account", nullptr},
                            {"network", nullptr},
                            {"adapter", nullptr},
                            {"showRecords", records},
                            {"failureRecords", failures}};
    // The account is named once setup is done and there is something to name; with no usable
    // accounts, "initialized" is true while both stay null.
    if (manager->isInitialized && (adapter != nullptr || !manager->adsConfigs.empty())) {
        state["account"] = manager->currentConfig.GetRecordId();
        state["network"] = manager->currentConfig.platform;
    }
    if (adapter != nullptr) {
        state["adapter"] = adapter->NetworkName();
        // Present only while an adapter exists, so a reader of the state must allow for the
        // missing key.
        state["bannerCount"] = adapter->bannerCount;
    }
    return state;
}

} // namespace Vornhal
