/*
 * Reads weighted prizes and serves them by id or by random draw. The constructor prepares both
 * ways: an id index for GetAwardsProperty, and running weight sums with their total for the draws.
 */
#include "game/data/AwardsData.h"

#include "game/data/FieldReader.h"
#include "game/data/TableIndex.h"
#include "game/data/WeightedRows.h"

namespace Vornhal {

AwardsData AwardsData::FromJson(const nlohmann::json& asset, std::vector<std::string>& errors)
{
    auto rows = ReadRows<AwardsProperty>(asset, "AwardsData", "_AwardsProperties", errors, ReadPrizeRow<AwardsProperty>);
    return AwardsData(std::move(rows), &errors);
}

AwardsData::AwardsData(std::vector<AwardsProperty> rows, std::vector<std::string>* errors)
    : _AwardsProperties(std::move(rows))
{
    _awardsDict = IndexRows(_AwardsProperties, [](const AwardsProperty& p) { return p.id; }, "AwardsData", "id",
        errors);
    // Fills probabilityUpper in the rows themselves: weights 10, 30 and 60 give 10, 40 and 100,
    // and the total of 100 bounds the roll.
    _totalProbability = ComputeProbabilityUppers(_AwardsProperties);
}

const AwardsProperty* AwardsData::GetAwardsProperty(int awardId) const
{
    return FindRow(_AwardsProperties, _awardsDict, awardId);
}

const AwardsProperty* AwardsData::GetRandomProperty(const UniformFloat& draw) const
{
    return DrawRow(_AwardsProperties, _totalProbability, draw);
}

const AwardsProperty* AwardsData::GetPropertyForRoll(float r) const { return RowForRoll(_AwardsProperties, r); }

} // namespace Vornhal
