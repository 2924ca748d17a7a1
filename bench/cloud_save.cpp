// Cloud save: what an upload costs the game's thread (the store's entries read, the save's text
// made, its SHA-256 for the signed query), and a restore written as one store transaction, for a
// progress the size of a long-played game.
#include "engine/net/Sha256.h"
#include "engine/prefs/PrefStore.h"
#include "game/persistence/EncryptHelper.h"
#include "game/persistence/ProgressSnapshot.h"

#include "../tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using Vornhal::EncryptHelper;
using Vornhal::ProgressSnapshot;

// A store in a fresh temporary folder holding a long-played game: the 37 keys of the local store
// (a full board, a year of sign-ins and missions, every assistant) and the plain keys.
class PlayedStore {
public:
    PlayedStore()
    {
        std::string error;
        mStore = engine::PrefStore::Open(mDir / "prefs.sqlite3", error);
        if (!mStore)
            std::abort();
        std::string cars = "{";
        for (int place = 0; place < 12; ++place)
            cars += (place ? "," : "") + std::string("\"") + std::to_string(place)
                + "\":{\"index\":" + std::to_string(place) + ",\"placeType\":1,\"id\":21,\"effective\":false}";
        cars += "}";
        std::string records = "[";
        for (int id = 0; id < 120; ++id)
            records += (id ? "," : "") + std::to_string(1000 + id);
        records += "]";
        for (int key = 0; key < 37; ++key)
            mStore->SetString(EncryptHelper::GetHash("Key" + std::to_string(key)),
                              EncryptHelper::Encrypt(key == 0 ? cars : key == 1 ? records : std::string(40, 'v')));
        for (const char* plain : {"bgm_toggle", "sfx_toggle", "lastLogin", "showRecords", "register_time"})
            mStore->SetString(plain, "2026-12-24 10:00:00");
        mStore->SetString("dy_userid", "0123456789abcdef0123456789abcdef");
    }
    engine::PrefStore& operator*() { return *mStore; }

private:
    testing_support::TempFolder mDir; // outlives the store
    std::unique_ptr<engine::PrefStore> mStore;
};

const ProgressSnapshot::Keys& DeviceKeys()
{
    static const ProgressSnapshot::Keys keys = {"dy_userid"};
    return keys;
}

void BM_UploadOnTheGameThread(benchmark::State& state)
{
    PlayedStore store;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto snapshot = ProgressSnapshot::Take(*store, DeviceKeys(), 1'800'000'000);
        const std::string body = snapshot.ToText();
        benchmark::DoNotOptimize(parkfuse::net::Sha256::Hex(body));
        bytes = body.size();
    }
    state.counters["save_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_UploadOnTheGameThread)->Unit(benchmark::kMicrosecond);

void BM_RestoreInOneTransaction(benchmark::State& state)
{
    PlayedStore store;
    std::string why;
    const auto save = ProgressSnapshot::Parse(ProgressSnapshot::Take(*store, DeviceKeys(), 5).ToText(), why);
    if (!save)
        std::abort();
    for (auto _ : state) {
        engine::PrefStore::Transaction restore(*store);
        save->ApplyTo(*store, DeviceKeys());
        benchmark::DoNotOptimize(restore.Commit());
    }
}
BENCHMARK(BM_RestoreInOneTransaction)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
