// The cash-out dialog over the main screen: its first opening (the template, seven country rows
// and four product rows from the kept backend lists) with the frame after it, and one frame drawn
// by the software renderer at 720 x 1280 with the cash tab, the open country chooser and the
// invite tab showing.
#include "game/backend/Pelmora.h"
#include "game/display/DialogManager.h"
#include "game/ui/cash/CashDialog.h"

#include "support/BusyGame.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class CashScreen {
public:
    CashScreen()
    {
        mGame.AddHeadlessView();
        mGame.StartOnMain(1);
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
    Vornhal::CashDialog& Open(std::int32_t tab)
    {
        Vornhal::DialogManager::Instance()->PopDialog(Vornhal::DialogID::Cash, {tab});
        mGame.Frames(1);
        return *Vornhal::CashDialog::Find();
    }
    void DrawWholeFrames(benchmark::State& state) { mGame.DrawWholeFrames(state); }

private:
    BusyGame mGame;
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
    screen.DrawWholeFrames(state);
}
BENCHMARK(BM_DrawCashTab)->Unit(benchmark::kMillisecond);

void BM_DrawCountryChooser(benchmark::State& state)
{
    CashScreen screen;
    screen.Open(0).OnClickDraw();
    screen.DrawWholeFrames(state);
}
BENCHMARK(BM_DrawCountryChooser)->Unit(benchmark::kMillisecond);

void BM_DrawInviteTab(benchmark::State& state)
{
    CashScreen screen;
    screen.Open(1);
    screen.DrawWholeFrames(state);
}
BENCHMARK(BM_DrawInviteTab)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
