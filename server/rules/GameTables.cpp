/*
 * Turns the game's JSON tables into a GameTables value, checking each field it takes. Load
 * supplies a reader that opens files in a folder, and Parse does the rest, walking the lists
 * through EachRow, which hands each element on as a Row that knows its place. A bad value throws
 * TablesError, and since the result is a local of Parse, the caller never gets a half-filled one.
 * Members of GameConfig may be absent and then keep the defaults set in GameTables; the other
 * tables must have their lists.
 */
#include "server/rules/GameTables.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace parkfuse::server {
namespace {

using nlohmann::json;

// One row of a table, naming itself ("TaskData._TaskProperties[3]") in every complaint.
class Row {
public:
    Row(const json& value, std::string where) : mValue(value), mWhere(std::move(where))
    {
        if (!mValue.is_object()) {
            throw TablesError(mWhere + ": must be an object");
        }
    }

    int Int(const char* key) const
    {
        const double number = Number(key);
        // The range is tested before the cast, since converting a double that int cannot hold is
        // undefined. 3.0 passes as 3 and 3.5 is refused; so is -2147483648, because the limit is
        // the same on both sides of zero.
        if (number != std::floor(number) || std::fabs(number) > std::numeric_limits<int>::max()) {
            throw TablesError(mWhere + ": \"" + key + "\" must be a whole number");
        }
        return static_cast<int>(number);
    }

    double Number(const char* key) const
    {
        const auto found = mValue.find(key);
        // The order of these tests matters: the iterator may be read only once it is known not to
        // be the end, and the value taken as a double only once it is known to be a number.
        if (found == mValue.end() || !found->is_number() || !std::isfinite(found->get<double>())) {
            throw TablesError(mWhere + ": \"" + key + "\" must be a number");
        }
        return found->get<double>();
    }

    // An amount the game pays: never negative.
    double Amount(const char* key) const
    {
        const double value = Number(key);
        if (value < 0) {
            throw TablesError(mWhere + ": \"" + key + "\" must not be negative");
        }
        return value;
    }

    const std::string& Where() const { return mWhere; }

private:
    // A reference, not a copy, so a Row must not outlive the JSON it was made from.
    const json& mValue;
    std::string mWhere;
};

// The result points into asset, which must stay alive for as long as the list is used.
const json& List(const json& asset, const std::string& table, const char* member)
{
    // The end iterator only fills the other branch; the object test in the next condition decides,
    // so a table that is no object gets the same complaint as one without the list.
    const auto found = asset.is_object() ? asset.find(member) : asset.end();
    if (!asset.is_object() || found == asset.end() || !found->is_array()) {
        throw TablesError(table + ": \"" + member + "\" must be a list");
    }
    return *found;
}

// Calls read(row) for every row of asset's list `member`.
template <class F>
void EachRow(const json& asset, const std::string& table, const char* member, F read)
{
    const json& list = List(asset, table, member);
    for (size_t i = 0; i < list.size(); ++i) {
        // The Row is a temporary that lasts for this one call, so read must copy out whatever it
        // keeps. Rows are numbered from 0 in complaints.
        read(Row(list[i], table + "." + member + "[" + std::to_string(i) + "]"));
    }
}

void Unique(std::set<int>& seen, int id, const Row& row, const char* what = "id")
{
    if (!seen.insert(id).second) {
        throw TablesError(row.Where() + ": " + what + " " + std::to_string(id) + " listed twice");
    }
}

// Ids must be unique within one list only: each call has its own set, so AwardsData and
// LotteryData may both use id 1.
std::vector<GameTables::Reward> Rewards(const json& asset, const std::string& table, const char* member,
    const char* type, const char* value)
{
    std::vector<GameTables::Reward> rewards;
    std::set<int> ids;
    EachRow(asset, table, member, [&](const Row& row) {
        rewards.push_back({row.Int("id"), row.Int(type), row.Amount(value)});
        Unique(ids, rewards.back().id, row);
    });
    return rewards;
}

// A member that is present replaces the fallback whole, so an empty list gives no scales at all,
// not the defaults.
std::vector<GameTables::Scale> Scales(const json& config, const char* member, std::vector<GameTables::Scale> fallback)
{
    if (!config.contains(member)) {
        return fallback;
    }
    std::vector<GameTables::Scale> scales;
    EachRow(config, "GameConfig", member, [&](const Row& row) { scales.push_back({row.Int("key"), row.Int("value")}); });
    return scales;
}

// The fallback covers an absent member and never a bad one. With a least of 1, a RandomBoxInterval
// of 900.0 reads as 900 and one of 0 throws, while leaving it out gives the default.
int Setting(const json& config, const char* member, int fallback, int least)
{
    const auto found = config.find(member);
    if (found == config.end()) {
        return fallback;
    }
    if (!found->is_number() || found->get<double>() != std::floor(found->get<double>())
        || found->get<double>() < least || found->get<double>() > std::numeric_limits<int>::max()) {
        throw TablesError("GameConfig: \"" + std::string(member) + "\" must be a whole number of at least "
            + std::to_string(least));
    }
    return found->get<int>();
}

} // namespace

GameTables GameTables::Parse(const std::function<json(const std::string&)>& read)
{
    GameTables tables;
    std::set<int> levels;
    // The JSON that read returns is a temporary; it lives to the end of this statement and so
    // through the whole walk.
    EachRow(read("LevelData"), "LevelData", "_LevelProperties", [&](const Row& row) {
        tables.levels.push_back({row.Int("level"), row.Amount("upgradeReward")});
        Unique(levels, tables.levels.back().level, row, "level");
    });
    tables.boxes = Rewards(read("AwardsData"), "AwardsData", "_AwardsProperties", "awardsType", "awardsValue");
    tables.lottery = Rewards(read("LotteryData"), "LotteryData", "_LotteryProperties", "awardsType", "awardsValue");

    std::set<int> shifts;
    EachRow(read("WorkData"), "WorkData", "_WorkProperties", [&](const Row& row) {
        const int minutes = row.Int("duration");
        if (minutes <= 0) {
            throw TablesError(row.Where() + ": \"duration\" must be positive");
        }
        tables.shifts.push_back({row.Int("id"), row.Int("awardsType"), row.Amount("awardsValue"), minutes});
        Unique(shifts, tables.shifts.back().id, row);
    });
    std::set<int> tasks;
    EachRow(read("TaskData"), "TaskData", "_TaskProperties", [&](const Row& row) {
        tables.tasks.push_back({row.Int("id"), row.Int("taskType"), row.Int("awardsType"), row.Amount("awardsValue")});
        Unique(tasks, tables.tasks.back().id, row);
    });
    EachRow(read("CheckinData"), "CheckinData", "_CheckinProperties", [&](const Row& row) {
        tables.checkins.push_back({row.Int("day"), row.Int("awardsType"), row.Amount("awardsValue")});
    });

    // Kept in a local because two lists come from it, so the reader is asked for it once.
    const json assistants = read("AssistantData");
    tables.assistantRewards = Rewards(assistants, "AssistantData", "rewards", "rewardType", "rewardValue");
    std::set<int> skills;
    EachRow(assistants, "AssistantData", "skills", [&](const Row& row) {
        tables.skills.push_back(row.Int("id"));
        Unique(skills, tables.skills.back(), row);
    });

    const json config = read("GameConfig");
    // Without this check an array would pass for a config with nothing set: find and contains
    // match no key in it, and each default would be used silently.
    if (!config.is_object()) {
        throw TablesError("GameConfig: must be an object");
    }
    tables.firstBoxInterval = Setting(config, "FirstRandomBoxInterval", tables.firstBoxInterval, 1);
    tables.boxInterval = Setting(config, "RandomBoxInterval", tables.boxInterval, 1);
    tables.totalLuckyTimes = Setting(config, "TotalLuckyTimes", tables.totalLuckyTimes, 0);
    tables.maxLevel = Setting(config, "MaxLevel", tables.maxLevel, 1);
    tables.workScale = Scales(config, "WorkRewardScale", tables.workScale);
    tables.lotteryScale = Scales(config, "LotteryRewardScale", tables.lotteryScale);
    return tables;
}

GameTables GameTables::Load(const std::filesystem::path& folder)
{
    try {
        return Parse([&folder](const std::string& name) {
            std::ifstream file(folder / (name + ".json"), std::ios::binary);
            if (!file) {
                throw TablesError(name + ".json cannot be read");
            }
            std::ostringstream text;
            text << file.rdbuf();
            // The last argument turns parse exceptions off. Bad text then gives a discarded value,
            // which becomes a TablesError below; the library's own exception would slip past the
            // catch.
            json asset = json::parse(text.str(), nullptr, false);
            if (asset.is_discarded()) {
                throw TablesError(name + ".json is not valid JSON");
            }
            return asset;
        });
    } catch (const TablesError& error) {
        // Thrown anew with the folder in front, so that one message names the folder, the table
        // and, for a bad row, its index.
        throw TablesError("the game's tables in " + folder.string() + ": " + error.what());
    }
}

} // namespace parkfuse::server
