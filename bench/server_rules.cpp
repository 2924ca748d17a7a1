// The cost of the earning rules on one signed balance change: the same change through the
// service core (SQLite file, no network) without the rules, with them judging an honest gain,
// and with them holding a cheat (every change breaks a rule and writes its evidence).
#include "engine/net/SignedQuery.h"
#include "server/api/ApiService.h"
#include "server/app/ServerLog.h"
#include "server/db/Database.h"
#include "server/rules/GameTables.h"
#include "server/seed/Seed.h"

#include "../tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

using namespace parkfuse;

enum class Rules { None, Honest, Cheat };

void Change(benchmark::State& state, Rules rules)
{
    server::ServerLog::Install("error");
    testing_support::TempFolder dir;
    const auto seed = server::Seed::Load(PARKFUSE_SERVER_SEED);
    const server::AppInfo app = seed.apps.front();
    server::Database database((dir / "server.sqlite3").string());
    seed.ApplyTo(database);
    std::atomic<int64_t> now = server::ApiService::SystemNow();
    const auto tables = server::GameTables::Load(PARKFUSE_SERVER_TABLES);
    server::ApiService service(database, server::AppRegistry(seed.apps), [&now] { return now.load(); },
        rules == Rules::None ? nullptr : std::make_shared<const server::RuleBook>(tables));
    auto query = [&](const net::QueryParams& params) {
        net::QueryParams all{{"timestamp", std::to_string(now.load())}, {"appKey", app.appKey}, {"version", "1.0.0"}};
        all.insert(all.end(), params.begin(), params.end());
        return net::SignedQuery::Build(all, app.secret);
    };
    const std::string user = service.Handle("/api/extApi/sign/register", query({})).data.value("userId", "");
    // A diamond box: one a box interval is honest, one a second a cheat.
    const auto& box = *std::find_if(tables.boxes.begin(), tables.boxes.end(),
        [](const server::GameTables::Reward& row) { return row.type == server::GameTables::kDiamond; });
    const int64_t step = rules == Rules::Cheat ? 1 : std::min(tables.firstBoxInterval, tables.boxInterval);
    int64_t seq = 0;
    for (auto _ : state) {
        now += step;
        const auto reply = service.Handle("/api/extApi/sign/user/data/change",
            query({{"userId", user}, {"dataKey", app.currency}, {"value", std::to_string(static_cast<int64_t>(box.value))},
                {"source", "Add_Box_" + std::to_string(box.id)}, {"type", "increase"}, {"seq", std::to_string(++seq)}}));
        if (reply.code != server::ApiCode::Ok) {
            state.SkipWithError("a change was refused");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void WithoutRules(benchmark::State& state) { Change(state, Rules::None); }
void HonestGainJudged(benchmark::State& state) { Change(state, Rules::Honest); }
void CheatHeld(benchmark::State& state) { Change(state, Rules::Cheat); }

BENCHMARK(WithoutRules)->Unit(benchmark::kMicrosecond)->MinTime(2);
BENCHMARK(HonestGainJudged)->Unit(benchmark::kMicrosecond)->MinTime(2);
BENCHMARK(CheatHeld)->Unit(benchmark::kMicrosecond)->MinTime(2);

} // namespace

BENCHMARK_MAIN();
