/*
 * Connects the game to a built application and gives the driver a snapshot of the running game.
 * StartGame runs once through a fixed list of steps: shared services and the clock first, then the
 * cipher and random seed, then loaders, backend links and driver hooks. The snapshot is built
 * afresh at each request from the backend, cloud, ads, economy, progression and interface parts,
 * each filling its own share of one JSON object.
 */
#include "game/GameStartup.h"

#include "engine/app/AutomationDriver.h"
#include "engine/app/Application.h"
#include "engine/app/RandomSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "game/ads/AdsComponents.h"
#include "game/backend/BackendLinks.h"
#include "game/backend/CloudSave.h"
#include "game/backend/Pelmora.h"
#include "game/board/BoardDriverCommands.h"
#include "game/board/EconomyState.h"
#include "game/data/GameDataLoaders.h"
#include "game/foundation/GameRandom.h"
#include "game/foundation/SingletonHost.h"
#include "game/foundation/TimeHelper.h"
#include "game/foundation/WallClockKeeper.h"
#include "game/persistence/EncryptExt.h"
#include "game/persistence/EncryptHelper.h"
#include "game/services/ProgressionState.h"
#include "game/ui/cash/CashComponents.h"
#include "game/ui/dialogs/DialogsComponents.h"
#include "game/ui/loading/LoadingScene.h"
#include "game/ui/main/UiDriverState.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace Vornhal {

namespace {

// The store's cipher from the settings; their defaults keep every stored value readable.
void ConfigureCipher(const engine::Settings& settings)
{
    // Each setting falls back on its own, so a settings file may give just one of the three;
    // Configure then judges them together.
    const std::string key = settings.Get("store_key", EncryptHelper::DEFAULT_KEY);
    const std::string iv = settings.Get("store_iv", EncryptHelper::DEFAULT_IV);
    const std::string encodeKey = settings.Get("encode_key", EncryptExt::DEFAULT_ENCODE_KEY);
    if (!EncryptHelper::Configure(key, iv, encodeKey))
        spdlog::error("Settings store_key, store_iv or encode_key are malformed (32 characters, Base64 of "
                      "16 bytes, not empty); the built-in ones are used");
}

nlohmann::json GameState(engine::Application& app)
{
    nlohmann::json state;
    state["backend"] = Pelmora::State(Pelmora::Find());
    // The diamonds of the changes the outbox still holds: offline, every change since the install.
    const Pelmora* client = Pelmora::Find();
    // Added after State has filled "backend", because assigning that key later would drop this
    // number. Without a client it reads 0.
    state["backend"]["pendingDiamonds"] = client != nullptr ? client->PendingDiamonds() : 0.0;
    // The disposed check comes before Instance, so a snapshot taken late does not ask for a
    // service that is gone.
    state["cloud"] = CloudSave::State(CloudSave::IsDisposed() ? nullptr : CloudSave::Instance());
    state["ads"] = AdsState(app);
    // update merges at the top level: a key that EconomyState shares with the parts above replaces
    // theirs.
    state.update(EconomyState());
    AddProgressionState(state);
    // The first root that holds a loading scene is reported; with none, the state has no "loading"
    // key.
    for (std::size_t i = 0; i < app.Objects().RootCount(); ++i)
        if (auto* loading = app.Objects().Root(i).GetComponentInChildren<LoadingScene>(true)) {
            state["loading"] = {{"progress", loading->Progress()},
                                {"initCompleted", loading->InitCompleted()},
                                {"updateShown", loading->UpdateShown()}};
            break;
        }
    AddUiState(state, app);
    AddCashState(state);
    AddDialogsState(state);
    return state;
}

} // namespace

void StartGame(engine::Application& app)
{
    // Comes first because the host asked for two lines below lives in the attached application.
    SingletonHost::Attach(app);
    TimeHelper::SetWallClock(&app.Wall());
    SingletonHost::Host(true)->AddComponent<WallClockKeeper>();
    ConfigureCipher(app.Config());
    GameRandom::Seed(app.Random().Seed());
    GameDataLoaders::Install();
    BackendLinks::Install(app);
    // The provider keeps a reference to the application, which must therefore outlive every state
    // request.
    app.Driver().SetStateProvider([&app] { return GameState(app); });
    RegisterBoardDriverCommands(app);
    RegisterAdsDriverCommand(app);
}

} // namespace Vornhal
