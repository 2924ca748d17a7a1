/*
 * Keeps this network's started mark on the shared stage and supplies settings and failure texts to
 * the ad classes, which read the mark when a load is requested.
 */
#include "platform/ads/admob/MobileAds.h"

#include "engine/app/Application.h"
#include "platform/ads/SimAdSettings.h"
#include "platform/ads/SimAdStage.h"

#include <spdlog/spdlog.h>

namespace platform::admob {

void MobileAds::Initialize(engine::Application& app, const std::string& appId)
{
    if (SimAdStage* stage = SimAdStage::Of(app)) {
        stage->MarkStarted(NETWORK);
        spdlog::debug("simulated Google Mobile Ads started for {}", appId);
    }
}

bool MobileAds::Initialized(engine::Application& app)
{
    // Find, so that merely asking does not build a stage.
    const SimAdStage* stage = SimAdStage::Find(app);
    return stage != nullptr && stage->Started(NETWORK);
}

SimAdSettings MobileAds::Settings(engine::Application& app)
{
    return SimAdSettings::Read(app.Config(), NETWORK);
}

std::string MobileAds::FailureMessage(bool noFill, bool started)
{
    // Comes first because a load requested before the start fails even when its draw was Filled.
    if (!started)
        return "Mobile Ads SDK is not initialized";
    return noFill ? "No fill" : "Internal error";
}

} // namespace platform::admob
