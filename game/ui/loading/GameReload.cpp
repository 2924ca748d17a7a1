#include "game/ui/loading/GameReload.h"

#include "engine/app/Application.h"
#include "engine/scene/SceneManager.h"
#include "game/backend/CloudSave.h"
#include "game/board/PlayService.h"
#include "game/services/AssistantServices.h"
#include "game/services/ItemService.h"
#include "game/services/MainService.h"
#include "game/services/MissionService.h"
#include "game/services/PlayerService.h"

#include <spdlog/spdlog.h>

namespace Vornhal {

void GameReload::Run(engine::Application& app)
{
    spdlog::info("The game starts over on the restored progress");
    if (CloudSave* cloud = CloudSave::Instance())
        cloud->Hold();
    // Gone at the end of this frame, with their last stores (the speed-up's rest) made before the
    // restore is written in the loading scene.
    PlayerService::Dispose();
    ItemService::Dispose();
    PlayService::Dispose();
    MainService::Dispose();
    MissionService::Dispose();
    AssistantServices::Dispose();
    app.Scenes().LoadScene("Loading");
}

} // namespace Vornhal
