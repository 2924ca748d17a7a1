// Preference store: a set and a get of a 100-byte value, the spread of single sets (the automatic
// WAL checkpoint, if it ran on the committing thread, would show as a p99.9 of about a frame), and
// a player action's five keys stored as one transaction against five single commits.
#include "engine/prefs/PrefStore.h"

#include "../tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// A store in a fresh temporary folder, removed afterwards.
class BenchStore {
public:
    BenchStore()
    {
        std::string error;
        mStore = engine::PrefStore::Open(mDir / "prefs.sqlite3", error);
        if (!mStore)
            std::abort();
    }
    engine::PrefStore& operator*() { return *mStore; }

private:
    testing_support::TempFolder mDir;   // outlives the store
    std::unique_ptr<engine::PrefStore> mStore;
};

// The game stores a few dozen keys; cycle over as many.
constexpr int kKeys = 40;

std::vector<std::string> Keys()
{
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i)
        keys.push_back("key" + std::to_string(i));
    return keys;
}

void BM_Set100Bytes(benchmark::State& state)
{
    BenchStore store;
    const auto keys = Keys();
    std::string value(100, 'v');
    std::size_t i = 0;
    for (auto _ : state) {
        value[i % value.size()] = static_cast<char>('a' + i % 26);
        (*store).SetString(keys[i++ % keys.size()], value);
    }
}
BENCHMARK(BM_Set100Bytes);

void BM_Get100Bytes(benchmark::State& state)
{
    BenchStore store;
    const auto keys = Keys();
    for (const auto& key : keys)
        (*store).SetString(key, std::string(100, 'v'));
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize((*store).Get(keys[i++ % keys.size()]));
}
BENCHMARK(BM_Get100Bytes);

// 50,000 single sets timed one by one; counters give their median, p99.9 and worst in microseconds.
void BM_SetLatencySpread(benchmark::State& state)
{
    BenchStore store;
    const auto keys = Keys();
    std::string value(100, 'v');
    std::vector<double> micros;
    for (auto _ : state) {
        micros.clear();
        for (int i = 0; i < 50000; ++i) {
            value[static_cast<std::size_t>(i) % value.size()] = static_cast<char>('a' + i % 26);
            const auto start = std::chrono::steady_clock::now();
            (*store).SetString(keys[static_cast<std::size_t>(i) % keys.size()], value);
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) { return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))]; };
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_SetLatencySpread)->Iterations(1)->Unit(benchmark::kMillisecond);

// What a merge to a new level stores (board, counters, level, diamonds, outbox entry): five values
// of a player action's usual sizes, committed one by one (arg 0) or as one transaction (arg 1).
void BM_FiveKeyAction(benchmark::State& state)
{
    BenchStore store;
    const bool together = state.range(0) == 1;
    const std::vector<std::pair<std::string, std::size_t>> keys = {
        {"Cars", 1052}, {"TodayRecord", 44}, {"Level", 24}, {"testGold", 24}, {"DiamondOutbox", 128}};
    std::vector<std::string> values;
    for (const auto& [key, size] : keys)
        values.emplace_back(size, 'v');
    std::size_t n = 0;
    for (auto _ : state) {
        for (auto& value : values)
            value[n % value.size()] = static_cast<char>('a' + n % 26);
        ++n;
        if (together) {
            engine::PrefStore::Transaction action(*store);
            for (std::size_t i = 0; i < keys.size(); ++i)
                (*store).SetString(keys[i].first, values[i]);
            action.Commit();
        } else {
            for (std::size_t i = 0; i < keys.size(); ++i)
                (*store).SetString(keys[i].first, values[i]);
        }
    }
    state.SetLabel(together ? "one transaction" : "five commits");
}
BENCHMARK(BM_FiveKeyAction)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Game-like pacing: one set every 150 ms, so a checkpoint round falls between any two sets. A set then
// must not pay for restarting the log (an fsync of its header).
void BM_SparseSet(benchmark::State& state)
{
    BenchStore store;
    std::string value(100, 'v');
    std::size_t i = 0;
    for (auto _ : state) {
        value[i % value.size()] = static_cast<char>('a' + i % 26);
        const auto start = std::chrono::steady_clock::now();
        (*store).SetString("key" + std::to_string(i++ % 5), value);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
}
BENCHMARK(BM_SparseSet)->UseManualTime()->Iterations(30)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
