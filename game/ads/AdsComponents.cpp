/*
 * Connects the ads to the scene's component registry and to the automation driver. A driver
 * request may first fix the outcome of the next simulated video and then start one through
 * AdsManager; the answer arrives later in a shared slot, which AdsState reports together with the
 * manager's and the simulated stage's state.
 */
#include "game/ads/AdsComponents.h"

#include "engine/app/Application.h"
#include "engine/app/AutomationDriver.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/ads/AdsManager.h"
#include "game/ads/BannerAdapter.h"
#include "game/ads/NativeAd.h"
#include "platform/ads/SimAdStage.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace Vornhal {

namespace {

// Matches the exact lower-case words; anything else gives nullopt, which the command turns into a
// failure reply.
std::optional<platform::NextVideo> ParseNext(const std::string& text)
{
    if (text == "reward")
        return platform::NextVideo::Reward;
    if (text == "skip")
        return platform::NextVideo::Skip;
    if (text == "nofill")
        return platform::NextVideo::NoFill;
    if (text == "watch")
        return platform::NextVideo::Watch;
    return std::nullopt;
}

// The result of the last video the driver started: none yet, then true or false.
std::shared_ptr<std::optional<bool>> gLastVideo = std::make_shared<std::optional<bool>>();

} // namespace

void RegisterAdsComponents(engine::ComponentRegistry& registry)
{
    registry.Register<BannerAdapter>("BannerAdapter");
    registry.Register<NativeAd>("NativeAd");
}

void RegisterAdsDriverCommand(engine::Application& app)
{
    // A new slot per registration keeps a result from an earlier application out of this one's
    // state.
    gLastVideo = std::make_shared<std::optional<bool>>();
    // The handler keeps a reference to app, so app has to outlive it.
    app.Driver().Register("ads", [&app](const nlohmann::json& request) -> nlohmann::json {
        // Handled before "play", so one request with "next":"skip" and "play":true sets the
        // outcome of the very video it starts.
        if (request.contains("next")) {
            const auto next = request.at("next").is_string() ? ParseNext(request.at("next").get<std::string>())
                                                             : std::nullopt;
            if (!next)
                return engine::AutomationDriver::Fail("ads: next is one of reward, skip, nofill, watch");
            platform::SimAdStage* stage = platform::SimAdStage::Of(app);
            if (stage == nullptr)
                return engine::AutomationDriver::Fail("ads: the game is quitting");
            stage->SetNextVideo(*next);
        }
        if (request.value("play", false)) {
            AdsManager* manager = AdsManager::Instance();
            if (manager == nullptr)
                return engine::AutomationDriver::Fail("ads: the game is quitting");
            // Each video gets its own slot: lastVideo reads null until this one answers, and a
            // late answer from an earlier video lands in its old slot.
            auto last = gLastVideo = std::make_shared<std::optional<bool>>();
            manager->ShowVideo([last](bool rewarded) { *last = rewarded; }, true);
        }
        return {{"ads", AdsState(app)}};
    });
}

nlohmann::json AdsState(engine::Application& app)
{
    nlohmann::json state = AdsManager::State(AdsManager::Find());
    const platform::SimAdStage* stage = platform::SimAdStage::Find(app);
    state["simulated"] = stage != nullptr ? stage->State() : nlohmann::json(nullptr);
    // An empty slot becomes null, which keeps "no answer yet" apart from false, a video without
    // reward.
    state["lastVideo"] = gLastVideo && gLastVideo->has_value() ? nlohmann::json(**gLastVideo) : nlohmann::json(nullptr);
    return state;
}

} // namespace Vornhal
