#pragma once

// The game in-process on the shipped assets, offline, its store holding level 20 and a full board
// (twelve cars, levels 5 to 16) of which the first `driving` are on the track, the tutorial done;
// or, without a board, a first player's. Its view (a headless one from AddHeadlessView, or a
// window) is added before Start(). Benchmarks share it.
#include "engine/app/Application.h"
#include "engine/app/ViewSystem.h"
#include "engine/render/FrameComposer.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/SceneManager.h"
#include "game/GameComponents.h"
#include "game/GameStartup.h"
#include "game/data/CarData.h"
#include "game/foundation/SingletonHost.h"
#include "game/persistence/LocalCache.h"
#include "game/ui/loading/LoadingManager.h"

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

    // A view drawing into a surface of width x height; null when none could be made.
    engine::ViewSystem* AddHeadlessView(int width = 720, int height = 1280)
    {
        auto view = engine::ViewSystem::CreateHeadless(*mApp, width, height);
        mView = view.get();
        if (view)
            mApp->AddSystem(std::move(view));
        return mView;
    }
    engine::ViewSystem* View() { return mView; }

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

    // A first player's game put straight onto "Main" (what the loading scene loads, loaded at
    // once), then `frames` frames.
    void StartOnMain(int frames)
    {
        Vornhal::RegisterGameComponents(mApp->Registry());
        Vornhal::StartGame(*mApp);
        Vornhal::LoadingManager::Instance()->Load();
        mApp->Scenes().LoadScene("Main");
        Frames(frames);
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            mApp->RunFrame(1.0 / 60);
    }
    // The whole frame drawn again by the headless view, not only what changed.
    void DrawWhole()
    {
        mView->Composer().Invalidate();
        mView->Render();
    }
    // A benchmark's rounds, each drawing the whole frame; after one drawing first that makes the
    // textures and text, as a running game has them.
    template <class Rounds> void DrawWholeFrames(Rounds& rounds)
    {
        mView->Render();
        for (auto _ : rounds)
            DrawWhole();
    }

    // Frames of 1/60 s until "Main" runs, then `seconds` more (the track's cars set off one
    // after another).
    void ToMain(double seconds)
    {
        for (int i = 0; i < 10000 && mApp->Scenes().ActiveScene() != "Main"; ++i)
            mApp->RunFrame(1.0 / 60);
        Frames(static_cast<int>(seconds * 60));
    }

private:
    testing_support::TempFolder mDir;
    std::unique_ptr<engine::Application> mApp;
    engine::ViewSystem* mView = nullptr;
};
