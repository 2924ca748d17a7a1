/*
 * Runs the game in process with a headless view and lets a test act on it through node paths. A
 * temporary overlay folder holds the probe dialogs and any changed configuration, and lies in
 * front of the shipped assets. SetUp starts the game, Open then loads the services and the scene,
 * and after that taps and keys are queued on the view and handled as frames run. Game time passes
 * through the frames a test asks for, while the wall clock is a fake one with a fixed start.
 */
#pragma once

#include "../../display/FrameworkFixture.h"
#include "support/FreshGameData.h"

#include "engine/app/Application.h"
#include "engine/app/WallClock.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Toggle.h"
#include "game/GameStartup.h"
#include "game/backend/Pelmora.h"
#include "game/data/GameConfig.h"
#include "game/display/DialogManager.h"
#include "game/display/MessageManager.h"
#include "game/persistence/LocalCache.h"
#include "game/ui/loading/LoadingManager.h"
#include "game/ui/main/MainScene.h"

#include <fstream>
#include <sstream>

namespace main_testing {

using framework_testing::ProbeDialog;

// The real game on the shipped assets, started as the program starts it but without the loading
// scene: the services are loaded, then "Main" opens. Every dialog id has a probe template, so
// what the screen opens can be read from the dialog manager. Before Open, a test may change the
// configuration (Config) and the backend's switches (Backend).
class MainSceneTest : public testing_support::FreshGameDataTest {
protected:
    // The component types are registered before SetUp starts the game, so that prefabs naming
    // them, such as "ProbeDialog", can be built later.
    MainSceneTest() : app(Parts(overlay))
    {
        auto view = engine::ViewSystem::CreateHeadless(app.App());
        // The pointer is taken before the move, since the application owns the view from then on.
        mView = view.get();
        app->AddSystem(std::move(view));
        Vornhal::RegisterGameComponents(app->Registry());
        Vornhal::Dialog::Register<ProbeDialog>(app->Registry(), "ProbeDialog");
    }
    void SetUp() override
    {
        FreshGameDataTest::SetUp();
        Vornhal::StartGame(app.App());
    }
    void TearDown() override
    {
        app.Close();
        FreshGameDataTest::TearDown();
    }

    static engine::ApplicationParts Parts(const testing_support::AssetFolder& folder)
    {
        for (const char* id : {"Accelerate", "Lucky", "Mission", "Offline", "Reward", "Shop", "Upgrade", "Work", "Cash",
                               "FreeCoins", "Assistant"})
            folder.Write(std::string("Prefabs/Dialogs/") + id + "Dialog.json",
                         std::string(R"({"name": ")") + id + R"(Dialog", "components": [{"type": "ProbeDialog", "dialogID": ")" +
                             id + R"("}]})");
        engine::ApplicationParts parts;
        // The overlay comes first so that its Data/GameConfig.json wins over the shipped file of
        // the same path.
        parts.assetRoots = {folder.Root(), PARKFUSE_SOURCE_DIR "/assets"};
        parts.wallClock = std::make_unique<engine::FakeWallClock>(*engine::ParseLocalDateTime("2026-12-24T10:00:00"));
        return parts;
    }

    // The shipped configuration with some fields changed.
    void Config(const nlohmann::json& changes)
    {
        std::ifstream in(PARKFUSE_SOURCE_DIR "/assets/Data/GameConfig.json");
        nlohmann::json config = nlohmann::json::parse(in);
        // Replaces top-level keys whole. The base is the shipped file again, so a second call
        // drops the changes of the first.
        config.update(changes);
        overlay.Write("Data/GameConfig.json", config.dump());
    }
    Vornhal::Pelmora& Backend() { return *Vornhal::Pelmora::Instance(); }

    Vornhal::MainScene& Open()
    {
        Vornhal::LoadingManager::Instance()->Load();
        app->Scenes().LoadScene("Main");
        Frames(2);
        auto* scene = app->Objects().FindByName("Canvas")->GetComponent<Vornhal::MainScene>();
        EXPECT_NE(scene, nullptr);
        return *scene;
    }

    void Frames(int n, double dt = 1.0 / 60.0) { app.Frames(n, dt); }
    // Runs in steps of a tenth of a second. Adding 0.5 rounds to the nearest count, so 14.8 gives
    // 148 frames even if the product falls just short.
    void Seconds(double s) { Frames(static_cast<int>(s * 10 + 0.5), 0.1); }

    engine::GameObject& Node(const std::string& path)
    {
        engine::GameObject* found = app->Objects().FindByPath(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    engine::Toggle& BarToggle(const std::string& name)
    {
        return *Node("Canvas/BottomBar/Toggles/" + name).GetComponent<engine::Toggle>();
    }
    // Taps the middle of a node through the real input path.
    void Tap(const std::string& path)
    {
        // The centre is read once, so press and release land on the same point even if the frame
        // between them moves the node.
        const engine::Rect r = Node(path).Transform().WorldRect();
        for (auto kind : {engine::InputEvent::Kind::PointerDown, engine::InputEvent::Kind::PointerUp}) {
            engine::InputEvent e;
            e.kind = kind;
            e.position = r.Center();
            mView->Queue(e);
            Frames(1);
        }
    }
    void Key(const std::string& name)
    {
        engine::InputEvent e;
        e.kind = engine::InputEvent::Kind::Key;
        e.text = name;
        mView->Queue(e);
        Frames(1);
    }
    std::vector<std::string> Showing()
    {
        std::vector<std::string> ids;
        if (auto* manager = Vornhal::DialogManager::Find())
            for (auto* dialog : manager->ShowingDialogs())
                ids.emplace_back(Vornhal::EnumName(dialog->dialogID));
        return ids;
    }
    std::string Text(const std::string& path) { return Node(path).GetComponent<engine::Label>()->Text(); }

    // Declared before app because the constructor hands it to Parts, and so destroyed after it.
    testing_support::AssetFolder overlay;
    game_testing::GameApp app;
    engine::ViewSystem* mView = nullptr;
};

using Names = std::vector<std::string>;

} // namespace main_testing
