#pragma once

#include "game/data/FieldReader.h"
#include "game/data/UniformFloat.h"

#include <vector>

namespace Vornhal {

// Weighted draws over rows with an integer `probability` and a computed `probabilityUpper`.

// The asset members of a weighted prize row (gift boxes, lucky wheel).
template <class Row>
void ReadPrizeRow(FieldReader& r, Row& row)
{
    r.Need("id", row.id);
    r.Need("name", row.name);
    r.Need("awardsType", row.awardsType);
    r.Need("awardsValue", row.awardsValue);
    r.Need("probability", row.probability);
}

// Walks the rows in order, storing the running sum of weights in each row's probabilityUpper;
// returns the total.
template <class Row>
float ComputeProbabilityUppers(std::vector<Row>& rows)
{
    float total = 0;
    for (auto& row : rows) {
        total += static_cast<float>(row.probability);
        row.probabilityUpper = total;
    }
    return total;
}

// The first row whose probabilityUpper is above r (strictly); the first row when none is (r equals
// the total, or every weight is 0); none for an empty table.
template <class Row>
const Row* RowForRoll(const std::vector<Row>& rows, float r)
{
    for (const auto& row : rows)
        if (row.probabilityUpper > r)
            return &row;
    return rows.empty() ? nullptr : &rows.front();
}

// A draw: r uniform in [0, total], both ends included.
template <class Row>
const Row* DrawRow(const std::vector<Row>& rows, float total, const UniformFloat& draw)
{
    return RowForRoll(rows, draw(0.0f, total));
}

} // namespace Vornhal
