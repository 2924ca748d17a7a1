/*
 * Runs the shared side of the simulated ads. A load waits out its latency as a routine, then an
 * armed outcome or one random draw decides its result; shown ads go to one full-screen screen and
 * one banner strip, both wired in OnCreated. mNext is shared by loads and shows: a video load uses
 * up an armed NoFill, a video show uses up Reward or Skip. mBannerUnit records which unit holds
 * the strip, so several networks can share it.
 */
#include "platform/ads/SimAdStage.h"

#include "engine/app/Application.h"
#include "engine/app/RandomSource.h"
#include "engine/app/Settings.h"
#include "engine/routine/Waits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/ui/Label.h"
#include "platform/ads/SimAdScreen.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace platform {

std::string_view NextVideoName(NextVideo next)
{
    switch (next) {
    case NextVideo::Reward: return "reward";
    case NextVideo::Skip: return "skip";
    case NextVideo::NoFill: return "nofill";
    case NextVideo::Watch: break;
    }
    return "watch";
}

SimAdStage* SimAdStage::Find(engine::Application& app)
{
    for (std::size_t i = 0; i < app.Objects().RootCount(); ++i) {
        engine::GameObject& root = app.Objects().Root(i);
        if (root.Name() != OBJECT_NAME || root.IsDestroying())
            continue;
        if (auto* stage = root.GetComponent<SimAdStage>(); stage != nullptr && !stage->IsDestroying())
            return stage;
    }
    return nullptr;
}

SimAdStage* SimAdStage::Of(engine::Application& app)
{
    // The search comes before the quitting test: a stage that already lives is still returned
    // during shutdown, only a new one is refused.
    if (SimAdStage* live = Find(app))
        return live;
    if (app.Quitting())
        return nullptr;
    engine::GameObject* root = app.Templates().Instantiate(TEMPLATE).root;
    if (root == nullptr) {
        // Without its template the networks still work; they only show nothing.
        spdlog::warn("{} is missing: the simulated ads have no screen", TEMPLATE);
        root = &app.Objects().CreateObject(OBJECT_NAME);
    }
    // Find matches this name, so a root built from the template must carry it, or the next Of
    // would build a second stage.
    root->SetName(OBJECT_NAME);
    root->KeepAcrossScenes();
    return &root->AddComponent<SimAdStage>();
}

void SimAdStage::OnCreated()
{
    mBanner = FindChild("Banner");
    if (auto* text = FindChild("Banner/textBanner"))
        mBannerText = text->GetComponent<engine::Label>();
    if (engine::GameObject* screen = FindChild("AdScreen"))
        mScreen = &screen->AddComponent<SimAdScreen>();
    else
        mScreen = &Object().CreateChild("AdScreen").AddComponent<SimAdScreen>();
    mScreen->Object().SetActive(false);
}

void SimAdStage::OnLateFrame(float /*dt*/)
{
    // Right above the last root of the scene, so the ads draw over the game and take its
    // touches; layers kept across scenes that sit higher (the game's messages) stay above.
    if (Object().Parent() != nullptr)
        return;
    const engine::ObjectTree& tree = Object().Tree();
    // Highest index of a root not kept across scenes; with none it stays -1, which no sibling
    // index is below. With the stage at 0 and such roots at 1 and 2, the stage moves to 2.
    int lastSceneRoot = -1;
    for (std::size_t i = 0; i < tree.RootCount(); ++i)
        if (!tree.Root(i).KeptAcrossScenes())
            lastSceneRoot = static_cast<int>(i);
    if (Object().SiblingIndex() < lastSceneRoot)
        Object().SetSiblingIndex(lastSceneRoot);
}

void SimAdStage::Load(const SimAdSettings& settings, bool video, std::weak_ptr<const void> owner,
                      std::function<void(AdLoadResult)> done)
{
    StartRoutine(LoadAfter(settings, video, std::move(owner), std::move(done)));
}

engine::Routine SimAdStage::LoadAfter(SimAdSettings settings, bool video, std::weak_ptr<const void> owner,
                                      std::function<void(AdLoadResult)> done)
{
    co_await engine::WaitSeconds(static_cast<float>(settings.latency));
    // Tested before the draw, so a load whose owner is gone neither calls back nor uses up an
    // armed NoFill.
    if (owner.expired())
        co_return;
    const AdLoadResult result = Draw(settings, video);
    if (done)
        done(result);
}

AdLoadResult SimAdStage::Draw(const SimAdSettings& settings, bool video)
{
    if (video && mNext == NextVideo::NoFill) {
        mNext = NextVideo::Watch;
        return AdLoadResult::NoFill;
    }
    // One number settles both rates, the fill rate applying to what failure leaves. With
    // failureRate 0.2 and fillRate 0.5, r below 0.2 fails, below 0.2 + 0.8 * 0.5 = 0.6 fills, and
    // the rest is NoFill.
    const double r = App().Random().Value();
    if (r < settings.failureRate)
        return AdLoadResult::Failed;
    return r < settings.failureRate + (1.0 - settings.failureRate) * settings.fillRate ? AdLoadResult::Filled
                                                                                         : AdLoadResult::NoFill;
}

void SimAdStage::SetNextVideo(NextVideo next)
{
    // Stored before the event fires, so listeners that ask NoFillArmed already see it.
    mNext = next;
    if (next == NextVideo::NoFill)
        OnNoFillArmed.Fire();
}

bool SimAdStage::ScreenShowing() const
{
    return mScreen != nullptr && mScreen->IsOpen();
}

void SimAdStage::ShowVideo(const std::string& network, double length, std::function<void()> onRewarded,
                           std::function<void()> onClosed)
{
    // An armed NoFill concerns loads, so a video shown meanwhile plays as Watch and leaves it
    // armed; Reward and Skip count for this one video, then mNext falls back to Watch.
    const NextVideo outcome = mNext == NextVideo::NoFill ? NextVideo::Watch : mNext;
    if (mNext != NextVideo::NoFill)
        mNext = NextVideo::Watch;
    mScreen->Open(SimAdScreen::Kind::Video, network, length, outcome, std::move(onRewarded), std::move(onClosed));
}

void SimAdStage::ShowInterstitial(const std::string& network, std::function<void()> onClosed)
{
    // A setting of 900 becomes 600 and -3 becomes 0; a value still not finite after the clamp
    // falls back to 5 below.
    const double length = std::clamp(App().Config().GetDouble(INTERSTITIAL_LENGTH, 5.0), 0.0, 600.0);
    mScreen->Open(SimAdScreen::Kind::Interstitial, network, std::isfinite(length) ? length : 5.0, NextVideo::Watch,
                  nullptr, std::move(onClosed));
}

void SimAdStage::ShowBanner(const std::string& network, const std::string& unitId)
{
    mBannerUnit = unitId;
    if (mBannerText != nullptr)
        mBannerText->SetText(network + " · Park it, merge it, race it!");
    if (mBanner != nullptr)
        mBanner->SetActive(true);
}

void SimAdStage::HideBanner(const std::string& unitId)
{
    // Another unit may have taken the strip since; only its current holder may clear it.
    if (unitId != mBannerUnit)
        return;
    mBannerUnit.clear();
    if (mBanner != nullptr)
        mBanner->SetActive(false);
}

bool SimAdStage::BannerShowing() const
{
    return !mBannerUnit.empty();
}

nlohmann::json SimAdStage::State() const
{
    nlohmann::json screen = nullptr;
    if (ScreenShowing())
        screen = {{"kind", mScreen->GetKind() == SimAdScreen::Kind::Video ? "video" : "interstitial"},
                  {"remaining", mScreen->Remaining()},
                  {"rewarded", mScreen->RewardGiven()}};
    return {{"nextVideo", NextVideoName(mNext)},
            {"screen", screen},
            {"banner", BannerShowing() ? nlohmann::json(mBannerUnit) : nlohmann::json(nullptr)}};
}

} // namespace platform
