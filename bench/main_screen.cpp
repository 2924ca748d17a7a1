// The main screen as the game shows it: one frame drawn by the software renderer at 720 x 1280,
// alone and with a toast, the notice banner and a dialog in the shared frame open (the mask and
// the frame's panels are large blended layers); and one frame of game logic with the message
// layer counting two toasts down.
#include "engine/app/Application.h"
#include "engine/app/ViewSystem.h"
#include "engine/render/FrameComposer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateFactory.h"
#include "game/GameComponents.h"
#include "game/GameStartup.h"
#include "game/foundation/SingletonHost.h"
#include "game/ui/framework/DialogManager.h"
#include "game/ui/framework/MessageManager.h"
#include "game/ui/loading/LoadingManager.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>

namespace {

class MainScreen {
public:
    MainScreen() : mApp(std::make_unique<engine::Application>())
    {
        auto view = engine::ViewSystem::CreateHeadless(*mApp, 720, 1280);
        mView = view.get();
        mApp->AddSystem(std::move(view));
        Vornhal::RegisterGameComponents(mApp->Registry());
        Vornhal::StartGame(*mApp);
        Vornhal::LoadingManager::Instance()->Load();
        mApp->Scenes().LoadScene("Main");
        mApp->RunFrame(1.0 / 60);
        mApp->RunFrame(1.0 / 60);
    }
    ~MainScreen()
    {
        mApp.reset();
        Vornhal::SingletonHost::Detach();
    }
    void OpenEverything()
    {
        auto* manager = Vornhal::DialogManager::Instance();
        // A dialog of the frame alone, as a concrete one looks before its content.
        const nlohmann::json dialog = {{"name", "PreviewDialog"},
                                       {"components", {{{"type", "Dialog"}, {"dialogID", "Shop"}}}},
                                       {"children", {{{"name", "Frame"}, {"template", "Prefabs/Common/DialogFrame"}}}}};
        auto* root = mApp->Templates().InstantiateNode(dialog, "bench", &manager->Object()).root;
        manager->RegisterDialog(*root->GetComponent<Vornhal::Dialog>());
        manager->PopDialog(Vornhal::DialogID::Shop);
        Toast();
        Vornhal::MessageManager::Instance()->PopNotice("****e Lee exchange Amazon $10");
        mApp->RunFrame(1.0 / 60);
    }
    void Toast() { Vornhal::MessageManager::Instance()->PopMessage("Coins are not enought!"); }
    engine::Application& App() { return *mApp; }
    engine::ViewSystem& View() { return *mView; }

private:
    std::unique_ptr<engine::Application> mApp;
    engine::ViewSystem* mView = nullptr;
};

void BM_DrawMainScreen(benchmark::State& state)
{
    MainScreen screen;
    screen.OpenEverything();
    screen.View().Render(); // textures and text rasterised once, as in a running game
    for (auto _ : state) {
        screen.View().Composer().Invalidate(); // the whole frame, not what changed
        screen.View().Render();
    }
}
BENCHMARK(BM_DrawMainScreen)->Unit(benchmark::kMillisecond);

void BM_DrawMainScreenAlone(benchmark::State& state)
{
    MainScreen screen;
    screen.View().Render();
    for (auto _ : state) {
        screen.View().Composer().Invalidate(); // the whole frame, not what changed
        screen.View().Render();
    }
}
BENCHMARK(BM_DrawMainScreenAlone)->Unit(benchmark::kMillisecond);


void BM_MainScreenFrameWithToasts(benchmark::State& state)
{
    MainScreen screen;
    int frames = 0;
    for (auto _ : state) {
        if (frames++ % 30 == 0)
            screen.Toast(); // two toasts alive at most times
        screen.App().RunFrame(1.0 / 60);
    }
}
BENCHMARK(BM_MainScreenFrameWithToasts)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
