/*
 * Adds a driver command that plays one of three reward effects by name and answers with an empty
 * object, or with a failure text.
 */
#include "game/board/BoardDriverCommands.h"

#include "engine/app/Application.h"
#include "engine/app/AutomationDriver.h"
#include "game/board/EffectManager.h"

#include <nlohmann/json.hpp>

namespace Vornhal {

void RegisterBoardDriverCommands(engine::Application& app)
{
    app.Driver().Register("effect", [](const nlohmann::json& request) -> nlohmann::json {
        // Looked up on every request, not at registration, so the command follows whichever scene
        // is current.
        EffectManager* effects = EffectManager::Instance();
        if (effects == nullptr)
            return engine::AutomationDriver::Fail("no effect manager in this scene");
        // A missing name becomes empty text and ends in the "unknown effect" answer.
        const std::string name = request.value("name", "");
        if (name == "coins")
            effects->PlayCoinsEffect();
        else if (name == "diamonds")
            effects->PlayDiamondsEffect();
        else if (name == "lips")
            effects->PlayLipsEffect();
        else
            return engine::AutomationDriver::Fail("unknown effect: " + name + " (coins, diamonds, lips)");
        return nlohmann::json::object();
    });
}

} // namespace Vornhal
