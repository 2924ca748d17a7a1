// The main screen as the game shows it: one frame drawn by the software renderer at 720 x 1280,
// alone and with a toast, the notice banner and a dialog in the shared frame open (the mask and
// the frame's panels are large blended layers); and one frame of game logic with the message
// layer counting two toasts down.
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateFactory.h"
#include "game/display/DialogManager.h"
#include "game/display/MessageManager.h"

#include "support/BusyGame.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace {

// A first player's main screen, drawn headless at 720 x 1280.
class MainScreen {
public:
    MainScreen()
    {
        mGame.AddHeadlessView();
        mGame.StartOnMain(2);
    }
    void OpenEverything()
    {
        auto* manager = Vornhal::DialogManager::Instance();
        // A dialog of the frame alone, as a concrete one looks before its content.
        const nlohmann::json dialog = {{"name", "PreviewDialog"},
                                       {"components", {{{"type", "Dialog"}, {"dialogID", "Shop"}}}},
                                       {"children", {{{"name", "Frame"}, {"template", "Prefabs/Common/DialogFrame"}}}}};
        auto* root = mGame.App().Templates().InstantiateNode(dialog, "bench", &manager->Object()).root;
        manager->RegisterDialog(*root->GetComponent<Vornhal::Dialog>());
        manager->PopDialog(Vornhal::DialogID::Shop);
        Toast();
        Vornhal::MessageManager::Instance()->PopNotice("****e Lee exchange Amazon $10");
        mGame.Frames(1);
    }
    void Toast() { Vornhal::MessageManager::Instance()->PopMessage("Coins are not enought!"); }
    void Frame() { mGame.Frames(1); }
    void DrawWholeFrames(benchmark::State& state) { mGame.DrawWholeFrames(state); }

private:
    BusyGame mGame;
};

void BM_DrawMainScreen(benchmark::State& state)
{
    MainScreen screen;
    screen.OpenEverything();
    screen.DrawWholeFrames(state);
}
BENCHMARK(BM_DrawMainScreen)->Unit(benchmark::kMillisecond);

void BM_DrawMainScreenAlone(benchmark::State& state)
{
    MainScreen screen;
    screen.DrawWholeFrames(state);
}
BENCHMARK(BM_DrawMainScreenAlone)->Unit(benchmark::kMillisecond);

void BM_MainScreenFrameWithToasts(benchmark::State& state)
{
    MainScreen screen;
    int frames = 0;
    for (auto _ : state) {
        if (frames++ % 30 == 0)
            screen.Toast(); // two toasts alive at most times
        screen.Frame();
    }
}
BENCHMARK(BM_MainScreenFrameWithToasts)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
