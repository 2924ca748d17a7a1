/*
 * Converts board occupants to and from their stored JSON text and resolves an occupant's id in the
 * level or award table. SaveBoard writes each car through ToJson, and LoadBoard reads the entries
 * back through FromJson. The first read of an unset phase fixes it in _count, so saving can change
 * a car; this is why ToJson is not const and SaveBoard takes a non-const map.
 */
#include "game/data/CarData.h"

#include "game/data/AwardsData.h"
#include "game/data/FieldReader.h"
#include "game/data/GameConfig.h"
#include "game/data/LevelData.h"

#include <charconv>
#include <system_error>

namespace GameData {

namespace {

// The float as the shortest decimal that reads back to it, so a stored phase of 0.1 is written
// "0.1" and not "0.10000000149011612".
double ShortestDouble(float value)
{
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    double result = value;
    if (ec == std::errc())
        std::from_chars(text, end, result);
    return result;
}

} // namespace

float CarData::Count(const Vornhal::UniformFloat& draw)
{
    // Anything below -1 counts as unset, so no exact match with UnsetCount is needed: -100 is
    // drawn anew, -0.5 is kept.
    if (_count < -1)
        _count = draw(0.0f, Vornhal::GameConfig::Instance().EarnInterval);
    return _count;
}

const Vornhal::LevelProperty* CarData::GetConfig(const Vornhal::LevelData& levels) const
{
    return levels.GetLevelProperty(id);
}

const Vornhal::AwardsProperty* CarData::GetAward(const Vornhal::AwardsData& awards) const
{
    return awards.GetAwardsProperty(id);
}

double CarData::PerEarn(const Vornhal::LevelData& levels) const
{
    const Vornhal::LevelProperty* row = GetConfig(levels);
    if (!row)
        return 0;
    return effective ? row->GetEffectiveEarn() : row->GetBaseEarn();
}

nlohmann::ordered_json CarData::ToJson(const Vornhal::UniformFloat& draw)
{
    nlohmann::ordered_json record;
    record["index"] = index;
    record["placeType"] = placeType;
    record["id"] = id;
    record["effective"] = effective;
    record["Count"] = ShortestDouble(Count(draw));
    record["PlaceType"] = placeType;
    return record;
}

CarData CarData::FromJson(const nlohmann::json& record, std::vector<std::string>& errors)
{
    CarData car;
    Vornhal::FieldReader r(record, "car record", errors);
    if (!r.IsObject()) {
        r.Error("is not an object");
        return car;
    }
    r.Get("index", car.index);
    r.Get("placeType", car.placeType);
    r.Get("id", car.id);
    r.Get("effective", car.effective);
    r.Get("Count", car._count);
    r.Get("PlaceType", car.placeType);
    return car;
}

std::string CarData::SaveBoard(std::map<int, CarData>& cars, const Vornhal::UniformFloat& draw)
{
    // Keeps insertion order, so places follow the map's numeric order: 2 comes before 10, where
    // sorting the names as text would put 10 first.
    nlohmann::ordered_json board = nlohmann::ordered_json::object();
    for (auto& [place, car] : cars)
        board[std::to_string(place)] = car.ToJson(draw);
    return board.dump();
}

std::map<int, CarData> CarData::LoadBoard(const std::string& text, std::vector<std::string>& errors)
{
    std::map<int, CarData> cars;
    // With exceptions off, malformed text comes back as a discarded value, which the next test
    // catches.
    auto board = nlohmann::json::parse(text, nullptr, false);
    if (board.is_discarded() || !board.is_object()) {
        errors.push_back("Cars: the stored board is not a JSON object; empty board");
        return cars;
    }
    for (const auto& [name, record] : board.items()) {
        int place = 0;
        auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), place);
        // from_chars stops at the first character that is no digit, so 12a yields 12 with end
        // short of the name's end, and the second test refuses it. Empty names and numbers too big
        // for an int set ec.
        if (ec != std::errc() || end != name.data() + name.size()) {
            errors.push_back("Cars: \"" + name + "\" is not a place index; entry skipped");
            continue;
        }
        if (!record.is_object()) {
            errors.push_back("Cars: entry " + name + " is not a record; skipped");
            continue;
        }
        // The member name decides the map key; the record's own index is kept as read.
        cars[place] = FromJson(record, errors);
    }
    return cars;
}

} // namespace GameData
