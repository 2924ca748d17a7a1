#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace parkfuse::server {

class TablesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the earning rules need of the game's own designer tables (the Data folder the game
// ships): every reward the game can pay in diamonds, and the timers and limits that bound how
// often. Read whole or not at all: a table the server cannot read is an error, never a guess.
struct GameTables {
    static constexpr int kDiamond = 2; // the game's money type of diamonds

    struct Level {
        int level = 0;
        double upgradeReward = 0; // diamonds when a merge first makes this level
    };
    struct Reward {
        int id = 0;
        int type = 0; // money type: 1 coins, 2 diamonds, 3 skin
        double value = 0;
    };
    struct Shift {
        int id = 0;
        int type = 0;
        double value = 0; // before the work scale
        int minutes = 0;
    };
    struct Task {
        int id = 0;
        int taskType = 0; // 1 daily, 2 achievement
        int type = 0;
        double value = 0;
    };
    struct Checkin {
        int day = 0; // named in the reward's source text
        int type = 0;
        double value = 0;
    };
    struct Scale {
        int key = 0; // up to this player level ...
        int value = 0; // ... rewards are multiplied by this
    };

    std::vector<Level> levels;
    std::vector<Reward> boxes;            // AwardsData
    std::vector<Reward> lottery;          // LotteryData, before the lottery scale
    std::vector<Shift> shifts;            // WorkData
    std::vector<Task> tasks;              // TaskData
    std::vector<Checkin> checkins;        // CheckinData, the cycle's days in order
    std::vector<Reward> assistantRewards; // AssistantData.rewards
    std::vector<int> skills;              // AssistantData.skills ids (their rewards are coins)

    // GameConfig, with the game's own initial values where the asset says nothing.
    int firstBoxInterval = 60; // seconds from a start of the game to its first gift box
    int boxInterval = 900;     // seconds between gift boxes
    int totalLuckyTimes = 10;  // free and video spins of the wheel a day
    int maxLevel = 25;
    std::vector<Scale> workScale{{10, 1}, {12, 20}, {15, 30}, {20, 100}, {25, 2000}};
    std::vector<Scale> lotteryScale{{10, 1}, {12, 10}, {15, 20}, {20, 100}, {25, 2000}};

    // Reads folder/LevelData.json and the others. Throws TablesError naming the file and fault.
    static GameTables Load(const std::filesystem::path& folder);
    // The same from the parsed assets, by name ("LevelData", ...); read(name) returns the JSON.
    static GameTables Parse(const std::function<nlohmann::json(const std::string&)>& read);
};

} // namespace parkfuse::server
