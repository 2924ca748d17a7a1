// The cash-out dialog over the main screen: its first opening (the template, seven country rows
// and four product rows from the kept backend lists) with the frame after it, and one frame drawn
// by the software renderer at 720 x 1280 with the cash tab, the open country chooser and the
// invite tab showing.
#include "engine/app/Application.h"
#include "engine/app/ViewSystem.h"
#include "engine/render/FrameComposer.h"
#include "engine/scene/SceneManager.h"
#include "game/GameComponents.h"
#include "game/GameStartup.h"
#include "game/backend/Pelmora.h"
#include "game/foundation/SingletonHost.h"
#include "game/ui/cash/CashDialog.h"
#include "game/ui/framework/DialogManager.h"
#include "game/ui/loading/LoadingManager.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class CashScreen {
public:
    CashScreen() : mApp(std::make_unique<engine::Application>())
    {
        auto view = engine::ViewSystem::CreateHeadless(*mApp, 720, 1280);
        mView = view.get();
        mApp->AddSystem(std::move(view));
        Vornhal::RegisterGameComponents(mApp->Registry());
        Vornhal::StartGame(*mApp);
        Vornhal::LoadingManager::Instance()->Load();
        mApp->Scenes().LoadScene("Main");
        mApp->RunFrame(1.0 / 60);
        // A logged-in client with its lists kept, as after a login (no network here).
        Vornhal::Pelmora& client = *Vornhal::Pelmora::Instance();
        client.LoginCertify = client.EntrySwitch = client.UserInfoLoaded = true;
        client.UserInfo.inviteCode = "K5CXY4SD";
        client.UserInfo.inviteUrl = "https://parkfuse.invalid/invite?code=K5CXY4SD";
        client.UserInfo.inviteRewardAmount = "50";
        client.UserInfo.fillInviteRewardAmount = "20";
        client.mCountries.emplace();
        for (const char* name : {"United States", "United Kingdom", "Germany", "Brazil", "India", "Indonesia", "Philippines"})
            client.mCountries->push_back({std::to_string(client.mCountries->size() + 1), name, "", "", ""});
        client.mProducts.emplace();
        for (int cost : {500, 1000, 5000, 10000})
            client.mProducts->push_back({std::to_string(cost), "$" + std::to_string(cost / 100), "", cost, "", ""});
    }
    ~CashScreen()
    {
        mApp.reset();
        Vornhal::SingletonHost::Detach();
    }
    Vornhal::CashDialog& Open(std::int32_t tab)
    {
        Vornhal::DialogManager::Instance()->PopDialog(Vornhal::DialogID::Cash, {tab});
        mApp->RunFrame(1.0 / 60);
        return *Vornhal::CashDialog::Find();
    }
    engine::ViewSystem& View() { return *mView; }

private:
    std::unique_ptr<engine::Application> mApp;
    engine::ViewSystem* mView = nullptr;
};

void BM_OpenCashDialogFirstTime(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = std::make_unique<CashScreen>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(&screen->Open(0));
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenCashDialogFirstTime)->Unit(benchmark::kMillisecond);

void BM_DrawCashTab(benchmark::State& state)
{
    CashScreen screen;
    screen.Open(0);
    screen.View().Render(); // textures and text rasterised once, as in a running game
    for (auto _ : state) {
        screen.View().Composer().Invalidate(); // the whole frame, not what changed
        screen.View().Render();
    }
}
BENCHMARK(BM_DrawCashTab)->Unit(benchmark::kMillisecond);

void BM_DrawCountryChooser(benchmark::State& state)
{
    CashScreen screen;
    screen.Open(0).OnClickDraw();
    screen.View().Render();
    for (auto _ : state) {
        screen.View().Composer().Invalidate(); // the whole frame, not what changed
        screen.View().Render();
    }
}
BENCHMARK(BM_DrawCountryChooser)->Unit(benchmark::kMillisecond);

void BM_DrawInviteTab(benchmark::State& state)
{
    CashScreen screen;
    screen.Open(1);
    screen.View().Render();
    for (auto _ : state) {
        screen.View().Composer().Invalidate(); // the whole frame, not what changed
        screen.View().Render();
    }
}
BENCHMARK(BM_DrawInviteTab)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
