/*
 * Damages stored progress or data files between runs of the real program and checks what the next
 * start makes of them. Played builds a known game and returns its state after a clean restart,
 * EditStore or a file write does the damage while no game is running, and Start runs the game
 * again and splits its output into the state and the log lines. Each test then compares the state
 * with the defaults or with the earlier state, and counts log lines so that a problem is neither
 * passed over nor reported twice.
 */
#include "engine/prefs/PrefStore.h"
#include "game/persistence/EncryptHelper.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// Damaged progress and data: the game still starts, says once per problem what it could not read,
// uses the default for that and keeps everything else. A damaged store file is moved aside.

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

struct GameRun {
    json state;                     // the state at Main
    std::vector<std::string> logs;  // every line that is not a driver reply
};

// The buy button serves as the sign that Main is up. The clock is the same on every call, so two
// starts in a row have no time away between them and fall on the same day.
GameRun Start(const testing_support::TempFolder& data, const std::string& assets = {})
{
    std::vector<std::string> args{"--headless", "--script", "-", "--data-dir", data.Path().string(), "--no-backend",
                                  "--seed", "4", "--clock", "2026-12-24T11:00:00", "--dt", "0.005"};
    if (!assets.empty())
        args.insert(args.end(), {"--assets", assets});
    const auto child = testing_support::Spawn(PARKFUSE_BIN_DIR "/parkfuse", args, true);
    testing_support::WriteAll(child.in,
        "{\"cmd\":\"until\",\"node\":\"**/buttonBuy\",\"visible\":true,\"timeout\":20}\n{\"cmd\":\"state\"}\n"
        "{\"cmd\":\"quit\"}\n");
    // Closing the input tells the game that no more commands follow.
    close(child.in);
    std::string out;
    // The output is read to its end before waiting for the exit: a child blocked on a full pipe
    // would otherwise never finish.
    testing_support::ReadOut(child.out, out);
    close(child.out);
    EXPECT_EQ(testing_support::Wait(child.pid), 0) << out;
    GameRun run;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // With exceptions turned off, a line that is not JSON yields a discarded value, which is
        // not an object and so counts as a log line.
        const json reply = json::parse(line, nullptr, false);
        if (reply.is_object() && reply.contains("ok")) {
            if (reply.contains("scene"))
                run.state = reply;
        } else if (line.find("ALSA") == std::string::npos) {
            // Lines from the ALSA sound library are left out: they depend on the machine's audio
            // setup and could upset the counts of warnings and errors.
            run.logs.push_back(line);
        }
    }
    return run;
}

// Two level-2 cars on places 1 and 3, 500 diamonds, and the coins they left.
json Played(const testing_support::TempFolder& data)
{
    // Four buys fill places 0 to 3. Dragging 0 onto 1 and 2 onto 3 merges them in pairs, which
    // leaves places 1 and 3 taken.
    const std::string buy = "{\"cmd\":\"tap\",\"node\":\"**/buttonBuy\"}\n";
    const auto result = testing_support::RunProcess(PARKFUSE_BIN_DIR "/parkfuse",
        {"--headless", "--script", "-", "--data-dir", data.Path().string(), "--no-backend", "--seed", "4", "--clock",
         "2026-12-24T10:00:00", "--dt", "0.005"},
        "{\"cmd\":\"until\",\"node\":\"**/buttonBuy\",\"visible\":true,\"timeout\":20}\n" + buy + buy + buy + buy +
            "{\"cmd\":\"drag\",\"from\":\"**/Place0\",\"to\":\"**/Place1\",\"frames\":4}\n"
            "{\"cmd\":\"drag\",\"from\":\"**/Place2\",\"to\":\"**/Place3\",\"frames\":4}\n{\"cmd\":\"quit\"}\n");
    EXPECT_EQ(result.exitCode, 0);
    // The state comes from a restart and not from the run that played, so it has been through the
    // store once and can be compared with the state after the damage.
    return Start(data).state;
}

// Returns void because ASSERT needs that. A failed ASSERT leaves this function but not the test
// that called it.
void EditStore(const testing_support::TempFolder& data, const std::function<void(engine::PrefStore&)>& edit)
{
    std::string error;
    auto store = engine::PrefStore::Open(data / "prefs.sqlite3", error);
    ASSERT_NE(store, nullptr) << error;
    edit(*store);
}

// Values are stored under a hash of their name, while the log messages use the plain name. So the
// tests edit by Key and search the logs for the name itself.
std::string Key(std::string_view name) { return Vornhal::EncryptHelper::GetHash(name); }

void FlipByte(engine::PrefStore& store, std::string_view name)
{
    std::string value = store.GetString(Key(name));
    ASSERT_GT(value.size(), 4u) << name;
    // Choosing R where the byte is already Q makes sure that the value really changes. Both
    // letters belong to the Base64 alphabet, so this damage differs from the case with characters
    // outside it.
    value[value.size() / 2] = value[value.size() / 2] == 'Q' ? 'R' : 'Q';
    store.SetString(Key(name), value);
}

int LinesNaming(const GameRun& run, const std::string& text)
{
    // Counts lines, not occurrences: a line that has the text twice counts once.
    return static_cast<int>(std::count_if(run.logs.begin(), run.logs.end(),
                                          [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

std::string ReadFile(const fs::path& file)
{
    // Binary mode keeps the bytes as they are, which the comparison of the moved store file relies
    // on. A file that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

const json kTwoLevel2Cars = json::parse(R"([{"effective":false,"id":2,"index":1,"placeType":1},
                                            {"effective":false,"id":2,"index":3,"placeType":1}])");

} // namespace

TEST(CorruptDataTest, ADamagedValueFallsBackToItsDefaultAndTheRestIsKept)
{
    struct Case {
        const char* what;
        std::function<void(engine::PrefStore&)> damage;
        const char* logged;  // text of the one line expected, or none
        std::function<void(const json& played, const json& now)> check;
    };
    // Each case harms one key and then checks its neighbours too, so a fallback that reset more
    // than its own value would show.
    const std::vector<Case> cases = {
        {"a flipped byte in the board", [](auto& s) { FlipByte(s, "Cars"); }, "\"Cars\"",
         [](const json& played, const json& now) {
             EXPECT_EQ(now.at("board"), json::array());
             EXPECT_EQ(now.at("coins"), played.at("coins")) << "an empty board earns nothing";
             EXPECT_EQ(now.at("level"), 2);
             EXPECT_EQ(now.at("diamonds"), 500.0);
         }},
        {"garbage for the coins", [](auto& s) { s.SetString(Key("Coins"), "%%not Base64%%"); }, "\"Coins\"",
         [](const json&, const json& now) {
             // The two level-2 cars still earn 2 * 19 = 38 a second, so one payout may have come
             // on top of the 2000.
             EXPECT_NEAR(now.at("coins").get<double>(), 2000, 2 * 19 + 0.5) << "the shipped DefaultCoinAmount";
             EXPECT_EQ(now.at("board"), kTwoLevel2Cars);
             EXPECT_EQ(now.at("diamonds"), 500.0);
         }},
        {"a flipped byte in the diamonds", [](auto& s) { FlipByte(s, "pfDiamond"); }, "\"pfDiamond\"",
         [](const json&, const json& now) {
             // Level 2 is kept, and its reward of 500 is not paid a second time to make up for the
             // lost value.
             EXPECT_EQ(now.at("diamonds"), 0.0);
             EXPECT_EQ(now.at("board"), kTwoLevel2Cars);
             EXPECT_EQ(now.at("level"), 2);
         }},
        {"today's mission record in pieces", [](auto& s) { s.SetString(Key("TodayRecord"), Vornhal::EncryptHelper::Encrypt("{\"3\":")); },
         "TodayRecord",
         [](const json&, const json& now) {
             // The value here is encrypted properly and holds JSON that breaks off, so it is the
             // parsing that has to fall back and not the decryption.
             EXPECT_EQ(now.at("todayRecord"), json::object());
             EXPECT_EQ(now.at("board"), kTwoLevel2Cars);
         }},
        {"the level deleted", [](auto& s) { s.Delete(Key("Level")); }, nullptr,
         [](const json& played, const json& now) {
             // The level is read from its own key and not worked out from the board, which still
             // holds level-2 cars.
             EXPECT_EQ(now.at("level"), 1) << "a missing key is a fresh value";
             EXPECT_EQ(now.at("board"), kTwoLevel2Cars);
             EXPECT_EQ(now.at("diamonds"), 500.0);
             EXPECT_EQ(now.at("todayRecord"), played.at("todayRecord"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempFolder data;
        const json played = Played(data);
        // Checks the starting point first: without these cars the comparisons below would say
        // nothing about the damage.
        ASSERT_EQ(played.at("board"), kTwoLevel2Cars) << played.dump();
        EditStore(data, c.damage);
        const GameRun run = Start(data);
        ASSERT_EQ(run.state.value("scene", ""), "Main");
        c.check(played, run.state);
        if (c.logged != nullptr) {
            EXPECT_EQ(LinesNaming(run, c.logged), 1) << testing::PrintToString(run.logs);
        }
        // The total shows that the damaged value set off no further complaints. A line with both
        // words would count twice, so the one expected line may hold just one of them.
        EXPECT_EQ(LinesNaming(run, "warn") + LinesNaming(run, "error"), c.logged != nullptr ? 1 : 0)
            << testing::PrintToString(run.logs);
    }
}

TEST(CorruptDataTest, ADamagedStoreFileIsMovedAsideWithItsLogAndAFreshGameStarts)
{
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> damage;
    };
    // The last case clears 100 bytes, the length of the SQLite file header, and leaves the rest as
    // it was. It needs a file of at least that size, since substr throws when it starts past the
    // end.
    const std::vector<Case> cases = {
        {"truncated", [](const std::string& file) { return file.substr(0, file.size() / 3); }},
        {"garbage", [](const std::string&) { return std::string(3000, 'x'); }},
        {"empty header", [](const std::string& file) { return std::string(100, '\0') + file.substr(100); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempFolder data;
        Played(data);
        const fs::path file = data / "prefs.sqlite3";
        const std::string damaged = c.damage(ReadFile(file));
        testing_support::WriteFile(file, damaged);

        const GameRun run = Start(data);
        ASSERT_EQ(run.state.value("scene", ""), "Main");
        EXPECT_EQ(run.state.at("board"), json::array());
        EXPECT_EQ(run.state.at("level"), 1);
        EXPECT_EQ(run.state.at("coins"), 2000.0);
        EXPECT_EQ(LinesNaming(run, "moved it to"), 1) << testing::PrintToString(run.logs);

        std::vector<fs::path> aside;
        // The extension must match exactly, so a log file moved along with a longer ending is not
        // counted as a second store.
        for (const auto& entry : fs::directory_iterator(data.Path()))
            if (entry.path().filename().string().starts_with("prefs.corrupt-") && entry.path().extension() == ".sqlite3")
                aside.push_back(entry.path());
        // Must stop the test on failure, as the next line takes the first element.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), damaged) << "moved, never deleted or changed";
    }
}

TEST(CorruptDataTest, BadRowsInDataAssetsAreNamedOnceEachAndTheGameStarts)
{
    testing_support::TempFolder data;
    testing_support::TempFolder assets;
    fs::create_directories(assets / "Data");
    // The shipped table is the starting point, so that one field of one row is wrong and the other
    // rows stay valid.
    json levels = json::parse(ReadFile(PARKFUSE_SOURCE_DIR "/assets/Data/LevelData.json"));
    levels.at("_LevelProperties").at(2)["perEarn"] = "lots";
    testing_support::WriteFile(assets / "Data/LevelData.json", levels.dump());
    json tasks = json::parse(ReadFile(PARKFUSE_SOURCE_DIR "/assets/Data/TaskData.json"));
    tasks.at("_TaskProperties").at(1) = "not a row";
    testing_support::WriteFile(assets / "Data/TaskData.json", tasks.dump());

    // The folders are separated by colons, and the one with the damaged copies comes first so that
    // those are read in place of the shipped tables. The other two supply the remaining assets.
    const GameRun run = Start(data, assets.Path().string() + ":" PARKFUSE_SOURCE_DIR "/assets:" PARKFUSE_BIN_DIR "/../assets");
    ASSERT_EQ(run.state.value("scene", ""), "Main") << testing::PrintToString(run.logs);
    EXPECT_EQ(run.state.at("coins"), 2000.0) << "the rest of the data is read";
    // The index in the message counts from zero, like the at(2) used for the damage, so it names
    // the third row.
    EXPECT_EQ(LinesNaming(run, "_LevelProperties[2]"), 1) << testing::PrintToString(run.logs);
    EXPECT_EQ(LinesNaming(run, "_TaskProperties[1]"), 1) << testing::PrintToString(run.logs);
    EXPECT_EQ(LinesNaming(run, "warn") + LinesNaming(run, "error"), 2) << testing::PrintToString(run.logs);
}
