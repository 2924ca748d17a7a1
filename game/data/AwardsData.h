#pragma once

#include "game/data/UniformFloat.h"

#include <nlohmann/json.hpp>

#include <string>
#include <unordered_map>
#include <vector>

namespace Vornhal {

// One prize of the random gift boxes.
struct AwardsProperty {
    int id = 0;
    std::string name;        // language key
    int awardsType = 0;      // MoneyType
    int awardsValue = 0;
    int probability = 0;     // weight
    float probabilityUpper = 0;  // computed: running sum of weights up to this row
};

// The gift-box prizes, "Data/AwardsData": {"_AwardsProperties":[row, …]}.
class AwardsData {
public:
    AwardsData() = default;
    static AwardsData FromJson(const nlohmann::json& asset, std::vector<std::string>& errors);
    // From rows made in code; problems go to `errors`, or to the log when none is given.
    explicit AwardsData(std::vector<AwardsProperty> rows, std::vector<std::string>* errors = nullptr);

    const std::vector<AwardsProperty>& AwardsProperties() const { return _AwardsProperties; }
    // The row with `awardId`, or none.
    const AwardsProperty* GetAwardsProperty(int awardId) const;
    // Sum of the weights (computed once, at load).
    float TotalProbability() const { return _totalProbability; }
    // A weighted draw; the first row when the roll lands on the total or all weights are 0.
    const AwardsProperty* GetRandomProperty(const UniformFloat& draw = GameDraw()) const;
    // The row a roll r in [0, TotalProbability] selects.
    const AwardsProperty* GetPropertyForRoll(float r) const;

private:
    std::vector<AwardsProperty> _AwardsProperties;
    std::unordered_map<int, std::size_t> _awardsDict;
    float _totalProbability = 0;
};

} // namespace Vornhal
