/*
 * Parses the car level rows and finds them by level number rather than by position. Both ways of
 * building the table end in the same constructor, so parsed and hand-made rows are indexed alike.
 */
#include "game/data/LevelData.h"

#include "game/data/FieldReader.h"
#include "game/data/TableIndex.h"

namespace Vornhal {

LevelData LevelData::FromJson(const nlohmann::json& asset, std::vector<std::string>& errors)
{
    auto rows = ReadRows<LevelProperty>(asset, "LevelData", "_LevelProperties", errors,
        [](FieldReader& r, LevelProperty& row) { row.Read(r); });
    return LevelData(std::move(rows), &errors);
}

LevelData::LevelData(std::vector<LevelProperty> rows, std::vector<std::string>* errors)
    : _LevelProperties(std::move(rows))
{
    // Runs on the stored member, since rows has already been moved from.
    _levelDict = IndexRows(_LevelProperties, [](const LevelProperty& p) { return p.level; }, "LevelData", "level",
        errors);
}

const LevelProperty* LevelData::GetLevelProperty(int level) const { return FindRow(_LevelProperties, _levelDict, level); }

} // namespace Vornhal
