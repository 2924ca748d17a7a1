/*
 * Builds the wheel's prize table from JSON or ready-made rows and draws prizes from it by weight.
 * Both routes end in the row constructor, which turns the weights into running sums. A draw
 * compares its roll with those sums, so row order decides which prize a given roll selects.
 */
#include "game/data/LotteryData.h"

#include "game/data/FieldReader.h"
#include "game/data/TableIndex.h"
#include "game/data/WeightedRows.h"

namespace Vornhal {

LotteryData LotteryData::FromJson(const nlohmann::json& asset, std::vector<std::string>& errors)
{
    auto rows = ReadRows<LotteryProperty>(asset, "LotteryData", "_LotteryProperties", errors, ReadPrizeRow<LotteryProperty>);
    return LotteryData(std::move(rows), &errors);
}

LotteryData::LotteryData(std::vector<LotteryProperty> rows, std::vector<std::string>* errors)
    : _LotteryProperties(std::move(rows))
{
    // No lookup by id, but two prizes on one id would land on one slot.
    IndexRows(_LotteryProperties, [](const LotteryProperty& p) { return p.id; }, "LotteryData", "id", errors);
    // Weights 10, 30 and 60 give the uppers 10, 40 and 100: a roll of 10 picks the second row, and
    // a roll of 100 falls back to the first.
    _totalProbability = ComputeProbabilityUppers(_LotteryProperties);
}

const LotteryProperty* LotteryData::GetRandomProperty(const UniformFloat& draw) const
{
    return DrawRow(_LotteryProperties, _totalProbability, draw);
}

const LotteryProperty* LotteryData::GetPropertyForRoll(float r) const { return RowForRoll(_LotteryProperties, r); }

} // namespace Vornhal
