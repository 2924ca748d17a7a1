/*
 * Reads the work shifts from JSON, keeps them in table order and finds them by id through an index
 * of vector positions. Returned pointers refer to rows inside the table and must not outlive it.
 */
#include "game/data/WorkData.h"

#include "game/data/FieldReader.h"
#include "game/data/TableIndex.h"

namespace Vornhal {

WorkData WorkData::FromJson(const nlohmann::json& asset, std::vector<std::string>& errors)
{
    auto rows = ReadRows<WorkProperty>(asset, "WorkData", "_WorkProperties", errors, [](FieldReader& r, WorkProperty& row) {
        r.Need("id", row.id);
        r.Need("name", row.name);
        r.Need("awardsType", row.awardsType);
        r.Need("awardsValue", row.awardsValue);
        r.Need("duration", row.duration);
    });
    return WorkData(std::move(rows), &errors);
}

WorkData::WorkData(std::vector<WorkProperty> rows, std::vector<std::string>* errors) : _WorkProperties(std::move(rows))
{
    _workDict = IndexRows(_WorkProperties, [](const WorkProperty& p) { return p.id; }, "WorkData", "id", errors);
}

// A miss gives null without logging, so Work::GetProperty can pass its −1 for "no shift" straight
// through.
const WorkProperty* WorkData::GetProperty(int id) const { return FindRow(_WorkProperties, _workDict, id); }

} // namespace Vornhal
