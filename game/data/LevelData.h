#pragma once

#include "game/data/LevelProperty.h"

#include <nlohmann/json.hpp>

#include <string>
#include <unordered_map>
#include <vector>

namespace Vornhal {

// The car level table, "Data/LevelData": {"_LevelProperties":[row, …]}.
class LevelData {
public:
    LevelData() = default;

    // Problems go to `errors` (one line each, naming the table and the row); a repeated level keeps
    // its first row.
    static LevelData FromJson(const nlohmann::json& asset, std::vector<std::string>& errors);
    // From rows made in code; problems go to `errors`, or to the log when none is given.
    explicit LevelData(std::vector<LevelProperty> rows, std::vector<std::string>* errors = nullptr);

    // The rows, in asset order.
    const std::vector<LevelProperty>& LevelProperties() const { return _LevelProperties; }
    // The row for `level`, or none.
    const LevelProperty* GetLevelProperty(int level) const;

private:
    std::vector<LevelProperty> _LevelProperties;
    std::unordered_map<int, std::size_t> _levelDict;  // level → row position
};

} // namespace Vornhal
