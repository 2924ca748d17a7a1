/*
 * Copies the current state of three services into one JSON object. AddProgressionState passes the
 * same object through three helpers, and each helper looks up its own service and writes its own
 * keys. When the service is disposed or has no instance, the keys are still written, with null as
 * their value, so a reader finds the same keys either way.
 */
#include "game/services/ProgressionState.h"

#include "game/services/AssistantServices.h"
#include "game/services/MainService.h"
#include "game/services/MissionService.h"

#include <nlohmann/json.hpp>

#include <string>

namespace Vornhal {

namespace {

// JSON objects are named by text; the maps are keyed by ids.
template <class V>
nlohmann::json ById(const std::map<int, V>& values)
{
    // Starts as an empty object, so an empty map gives {} and not null. Assigning an int-keyed map
    // to JSON directly would give an array of pairs; here 7 mapped to 2 becomes {"7": 2}.
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [id, value] : values)
        object[std::to_string(id)] = value;
    return object;
}

void AddWheelAndWork(nlohmann::json& state)
{
    // IsDisposed is asked first, so Instance is not called on a disposed service.
    const auto* service = MainService::IsDisposed() ? nullptr : MainService::Instance();
    state["luckyTimes"] = service ? nlohmann::json(service->LuckyTimes()) : nlohmann::json();
    // Each inner pair starts with a string, which makes the library build an object and not an
    // array of arrays.
    state["work"] = service ? nlohmann::json{{"id", service->CurrentWork().id}, {"record", service->CurrentWork().record}}
                            : nlohmann::json();
}

void AddMissions(nlohmann::json& state)
{
    const auto* service = MissionService::IsDisposed() ? nullptr : MissionService::Instance();
    state["signTimes"] = service ? nlohmann::json(service->SignTimes()) : nlohmann::json();
    state["signedToday"] = service ? nlohmann::json(service->mSignedToday) : nlohmann::json();
    state["missionTimes"] = service ? nlohmann::json(service->MissionTimes()) : nlohmann::json();
    state["todayRecord"] = service ? ById(service->ProgressRecords()) : nlohmann::json();
    state["receivedRecords"] = service ? nlohmann::json(service->ReceivedRecords()) : nlohmann::json();
    state["todayMaxFill"] = service ? nlohmann::json(service->TodayMaxFill()) : nlohmann::json();
}

void AddAssistants(nlohmann::json& state)
{
    const auto* service = AssistantServices::IsDisposed() ? nullptr : AssistantServices::Instance();
    state["flowers"] = service ? nlohmann::json(service->FlowerAmount()) : nlohmann::json();
    state["intimacy"] = service ? ById(service->IntimacyMap()) : nlohmann::json();
    state["skins"] = service ? ById(service->Skins()) : nlohmann::json();
    state["skillRecord"] = service ? ById(service->SkillRecord()) : nlohmann::json();
    state["assistantRecord"] = service ? nlohmann::json(service->RewardRecord()) : nlohmann::json();
    state["assistantTag"] = service ? nlohmann::json(service->AssistantTag) : nlohmann::json();
}

} // namespace

void AddProgressionState(nlohmann::json& state)
{
    AddWheelAndWork(state);
    AddMissions(state);
    AddAssistants(state);
}

} // namespace Vornhal
