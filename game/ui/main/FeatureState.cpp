/*
 * Answers the main screen's yes-or-no questions by asking the service behind each feature at the
 * moment of the call. Nothing is cached, so callers must ask again to see a change, and a service
 * that is not there counts as no.
 */
#include "game/ui/main/FeatureState.h"

#include "game/services/AssistantServices.h"
#include "game/services/MainService.h"
#include "game/services/MissionService.h"

namespace Vornhal {

bool FeatureState::HasRedTag(RedTagID id)
{
    switch (id) {
    case RedTagID::Mission: {
        const MissionService* missions = MissionService::Instance();
        return missions != nullptr && missions->HasMissionReward();
    }
    case RedTagID::Work: {
        const MainService* main = MainService::Instance();
        return main != nullptr && main->HasWorkReward();
    }
    case RedTagID::Lucky: {
        const MainService* main = MainService::Instance();
        return main != nullptr && main->HasFreeLuckyTimes();
    }
    case RedTagID::Assistant: {
        const AssistantServices* assistants = AssistantServices::Instance();
        return assistants != nullptr && !assistants->AssistantTag.empty();
    }
    }
    // Reached by an id outside the four cases, such as one cast from a number.
    return false;
}

bool FeatureState::IsAssistantUnlocked()
{
    const AssistantServices* assistants = AssistantServices::Instance();
    return assistants != nullptr && assistants->IsAssistantUnlocked();
}

} // namespace Vornhal
