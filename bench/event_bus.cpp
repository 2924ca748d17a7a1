// The event bus and the local store as the services use them: one notice to ten listeners, and
// one typed write and read through the real preference store.
#include "engine/app/Application.h"
#include "game/foundation/NotificationCenter.h"
#include "game/foundation/SingletonHost.h"
#include "game/persistence/LocalCache.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

struct Listener {
    int calls = 0;
    void OnNotice(const Vornhal::NoticeArgs&) { ++calls; }
};

void EmitToTenListeners(benchmark::State& state)
{
    engine::Application app;
    Vornhal::SingletonHost::Attach(app);
    auto& bus = *Vornhal::NotificationCenter::Instance();
    std::array<Listener, 10> listeners;
    for (auto& l : listeners)
        bus.On("CoinUpdate", {&l, &Listener::OnNotice});
    const Vornhal::NoticeArgs payload{1234.0};
    for (auto _ : state)
        bus.Emit("CoinUpdate", payload);
    benchmark::DoNotOptimize(listeners[0].calls);
    Vornhal::SingletonHost::Detach();
}
BENCHMARK(EmitToTenListeners);

void LocalCacheSetAndGetInt(benchmark::State& state)
{
    engine::Application app;
    Vornhal::SingletonHost::Attach(app);
    int value = 0;
    for (auto _ : state) {
        Vornhal::LocalCache::SetInt(Vornhal::LocalCache::Level, ++value);
        benchmark::DoNotOptimize(Vornhal::LocalCache::GetInt(Vornhal::LocalCache::Level, 1));
    }
    Vornhal::SingletonHost::Detach();
}
BENCHMARK(LocalCacheSetAndGetInt);

} // namespace

BENCHMARK_MAIN();
