#include "game/ui/loading/LoadingManager.h"

#include "engine/app/Application.h"
#include "engine/app/FrameClock.h"
#include "game/board/PlayService.h"
#include "game/data/ConfigService.h"
#include "game/persistence/StoreTransaction.h"
#include "game/services/AssistantServices.h"
#include "game/services/ItemService.h"
#include "game/services/MainService.h"
#include "game/services/MissionService.h"
#include "game/services/PlayerService.h"

namespace Vornhal {

void LoadingManager::Load()
{
    App().Clock().SetTargetFrameRate(60);
    // The tables first: every service below reads them.
    ConfigService::Instance()->Load();
    // What the loads store (the login stamp, the day's resets, the offline earnings reckoned, a
    // prize still owed) is one change: a kill between them would leave the day half renewed.
    StoreTransaction start;
    // Each service is made by its first use here.
    PlayerService::Instance()->Load(); // level, guide, login and exit times, first start of the day
    ItemService::Instance()->Load();   // coins and diamonds
    PlayService::Instance()->Load();   // board, purchase records, remaining speed-up, offline earnings
    MainService::Instance()->Load();       // lucky wheel count and work shift
    MissionService::Instance()->Load();    // missions and sign-in
    AssistantServices::Instance()->Load(); // assistants
    start.Commit();
}

} // namespace Vornhal
