#pragma once

// The game in-process on the shipped assets, offline, its store holding level 20 and a full board
// (twelve cars, levels 5 to 16) of which the first `driving` are on the track, the tutorial done;
// or, without a board, a first player's. Its view (headless or a window) is added by the caller
// before Start(). Benchmarks share it.
#include "engine/app/Application.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/SceneManager.h"
#include "game/GameComponents.h"
#include "game/GameStartup.h"
#include "game/data/CarData.h"
#include "game/foundation/SingletonHost.h"
#include "game/persistence/LocalCache.h"

#include "support/TempFolder.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

class BusyGame {
public:
    BusyGame()
    {
        engine::ApplicationParts parts;
        std::string error;
        parts.prefs = engine::PrefStore::Open(mDir / "prefs.sqlite3", error);
        if (!parts.prefs)
            std::abort();
        parts.settings.Set("no_backend", "true");
        parts.settings.Set("ads_interstitial_length", "0");
        parts.seed = 3;
        mApp = std::make_unique<engine::Application>(std::move(parts));
    }
    ~BusyGame()
    {
        mApp.reset();
        Vornhal::SingletonHost::Detach();
    }

    engine::Application& App() { return *mApp; }

    // Starts the game with `parked` cars on the board, the first `driving` of them on the track,
    // and loads the loading scene.
    void Start(int driving, bool board = true, int parked = 12)
    {
        Vornhal::RegisterGameComponents(mApp->Registry());
        Vornhal::StartGame(*mApp);
        if (!board) {
            mApp->Scenes().LoadScene("Loading");
            return;
        }
        Vornhal::LocalCache::SetInt(Vornhal::LocalCache::Level, 20);
        Vornhal::LocalCache::SetInt(Vornhal::LocalCache::GuideTrack, 100);
        std::map<int, GameData::CarData> cars;
        for (int place = 0; place < parked; ++place) {
            GameData::CarData car(place, Vornhal::PlaceType::Car, 5 + place);
            car.effective = place < driving;
            cars.emplace(place, car);
        }
        Vornhal::LocalCache::SetString(Vornhal::LocalCache::Cars, GameData::CarData::SaveBoard(cars));
        mApp->Scenes().LoadScene("Loading");
    }

    // Frames of 1/60 s until "Main" runs, then `seconds` more (the track's cars set off one
    // after another).
    void ToMain(double seconds)
    {
        for (int i = 0; i < 10000 && mApp->Scenes().ActiveScene() != "Main"; ++i)
            mApp->RunFrame(1.0 / 60);
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            mApp->RunFrame(1.0 / 60);
    }

private:
    testing_support::TempFolder mDir;
    std::unique_ptr<engine::Application> mApp;
};
