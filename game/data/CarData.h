#pragma once

#include "game/data/Types.h"
#include "game/data/UniformFloat.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace Vornhal {
class AwardsData;
class LevelData;
struct AwardsProperty;
struct LevelProperty;
} // namespace Vornhal

namespace GameData {

// One occupant of a board place: a car of some level, or a gift box.
class CarData {
public:
    // The phase of a record that has not drawn one yet.
    static constexpr float UnsetCount = -100;

    int index = 0;          // place index
    int placeType = 0;      // a PlaceType: Car or Box
    int id = 0;             // car: its level; box: its award row's id
    bool effective = false; // on the track

    CarData() = default;
    CarData(int place, Vornhal::PlaceType type, int idOrLevel)
        : index(place), placeType(static_cast<int>(type)), id(idOrLevel)
    {
    }

    // Seconds into the car's earning display cycle. The first read of an unset phase draws it
    // uniformly from [0, GameConfig.EarnInterval] and keeps it.
    float Count(const Vornhal::UniformFloat& draw = Vornhal::GameDraw());
    void SetCount(float value) { _count = value; }
    bool HasCount() const { return !(_count < -1); }

    Vornhal::PlaceType GetPlaceType() const { return static_cast<Vornhal::PlaceType>(placeType); }
    void SetPlaceType(Vornhal::PlaceType type) { placeType = static_cast<int>(type); }

    // The level row for id, or none.
    const Vornhal::LevelProperty* GetConfig(const Vornhal::LevelData& levels) const;
    // The award row for id, or none.
    const Vornhal::AwardsProperty* GetAward(const Vornhal::AwardsData& awards) const;
    // Coins per second: perEarn × effectiveRate on the track, perEarn off it; 0 without a level row.
    double PerEarn(const Vornhal::LevelData& levels) const;

    // The stored record {"index","placeType","id","effective","Count","PlaceType"}, in this order.
    // Writing reads Count, so an unset phase is drawn here.
    nlohmann::ordered_json ToJson(const Vornhal::UniformFloat& draw = Vornhal::GameDraw());
    // Sets the members present (PlaceType, read last, wins over placeType); the others keep their
    // initial values, so a record without Count has an unset phase. Wrong types go to `errors`.
    static CarData FromJson(const nlohmann::json& record, std::vector<std::string>& errors);

    // The board as stored under "Cars": {"<place index>": record, …}.
    static std::string SaveBoard(std::map<int, CarData>& cars, const Vornhal::UniformFloat& draw = Vornhal::GameDraw());
    // Reads that text; a broken text gives an empty board, a broken entry is skipped; both reported.
    static std::map<int, CarData> LoadBoard(const std::string& text, std::vector<std::string>& errors);

private:
    float _count = UnsetCount;
};

} // namespace GameData
