/*
 * Reads four template references once and keeps them for the rest of the run. Missing members and
 * members that are not strings leave their reference empty, without a report.
 */
#include "game/data/GameOption.h"

#include "engine/app/Application.h"
#include "engine/resources/ResourceStore.h"
#include "game/foundation/SingletonHost.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace Vornhal {

const GameOption& GameOption::Value()
{
    static std::unique_ptr<GameOption> loaded;
    if (loaded)
        return *loaded;
    // Stored before the asset is requested, so a first call made without an application fixes the
    // empty references for good; later calls return early and do not retry.
    loaded = std::make_unique<GameOption>();
    engine::Application* app = SingletonHost::App();
    const auto asset = app != nullptr ? app->Resources().Json(Path) : nullptr;
    if (asset && asset->is_object()) {
        auto read = [&](const char* name, std::string& out) {
            auto it = asset->find(name);
            if (it != asset->end() && it->is_string())
                out = it->get<std::string>();
        };
        read("UITemplate", loaded->UITemplate);
        read("AlertLayerTemplate", loaded->AlertLayerTemplate);
        read("ConfirmLayerTemplate", loaded->ConfirmLayerTemplate);
        read("WaitingPanelTemplate", loaded->WaitingPanelTemplate);
    }
    return *loaded;
}

} // namespace Vornhal
