#pragma once

#include "game/data/LotteryProperty.h"
#include "game/data/UniformFloat.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Vornhal {

// The lucky wheel's prizes in wheel order, "Data/LotteryData": {"_LotteryProperties":[row, …]}.
class LotteryData {
public:
    LotteryData() = default;
    static LotteryData FromJson(const nlohmann::json& asset, std::vector<std::string>& errors);
    // From rows made in code; problems go to `errors`, or to the log when none is given.
    explicit LotteryData(std::vector<LotteryProperty> rows, std::vector<std::string>* errors = nullptr);

    const std::vector<LotteryProperty>& LotteryProperties() const { return _LotteryProperties; }
    float TotalProbability() const { return _totalProbability; }
    // A weighted draw; the first row when the roll lands on the total or all weights are 0.
    const LotteryProperty* GetRandomProperty(const UniformFloat& draw = GameDraw()) const;
    // The row a roll r in [0, TotalProbability] selects.
    const LotteryProperty* GetPropertyForRoll(float r) const;

private:
    std::vector<LotteryProperty> _LotteryProperties;
    float _totalProbability = 0;
};

} // namespace Vornhal
