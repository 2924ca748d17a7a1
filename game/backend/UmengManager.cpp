/*
 * Records each analytics event in the log and in mSent, then passes it to the sink that init
 * creates. Events arriving before the sink exists still enter mSent but are not forwarded, so Sent
 * can hold more than Events.
 */
#include "game/backend/UmengManager.h"

#include "engine/app/Application.h"
#include "game/data/GameConfig.h"
#include "platform/AnalyticsSink.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace Vornhal {

UmengManager::UmengManager() = default;
// Defined here because deleting mSink needs the complete AnalyticsSink type, which the header only
// declares.
UmengManager::~UmengManager() = default;

void UmengManager::init()
{
    const auto folder = App().Prefs().File().parent_path();
    mSink = std::make_unique<platform::AnalyticsSink>(
        GameConfig::Instance().UmengAppId, CHANNEL,
        folder.empty() ? std::filesystem::path() : folder / platform::AnalyticsSink::FILE_NAME);
}

void UmengManager::CountEvent(std::string_view eventId)
{
    spdlog::info("Counted event: {}", eventId);
    mSent.emplace_back(eventId, "");
    if (mSink)
        mSink->Count(std::string(eventId));
}

void UmengManager::LogEvent(std::string_view eventId, std::string_view value)
{
    spdlog::info("Recorded event: {}, {}", eventId, value);
    mSent.emplace_back(eventId, value);
    if (mSink)
        mSink->Label(std::string(eventId), std::string(value));
}

nlohmann::json UmengManager::Events() const
{
    return mSink ? nlohmann::json(mSink->Sent()) : nlohmann::json::array();
}

} // namespace Vornhal
