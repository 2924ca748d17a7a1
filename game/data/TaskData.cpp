/*
 * Turns the mission JSON into rows, indexes them by id and answers lookups by id or by type. The
 * index holds positions in the row vector and the results are pointers into that same vector, so
 * they must not outlive the table or a change to its rows.
 */
#include "game/data/TaskData.h"

#include "game/data/FieldReader.h"
#include "game/data/TableIndex.h"

#include <spdlog/spdlog.h>

namespace Vornhal {

TaskData TaskData::FromJson(const nlohmann::json& asset, std::vector<std::string>& errors)
{
    auto rows = ReadRows<TaskProperty>(asset, "TaskData", "_TaskProperties", errors, [](FieldReader& r, TaskProperty& row) {
        r.Need("id", row.id);
        r.Need("taskType", row.taskType);
        r.Need("achieveType", row.achieveType);
        r.Need("achieveValue", row.achieveValue);
        r.Need("awardsType", row.awardsType);
        r.Need("awardsValue", row.awardsValue);
        r.Need("desc", row.desc);
    });
    return TaskData(std::move(rows), &errors);
}

TaskData::TaskData(std::vector<TaskProperty> rows, std::vector<std::string>* errors) : _TaskProperties(std::move(rows))
{
    // Reads the member because the parameter `rows` has already been moved from.
    _TaskDict = IndexRows(_TaskProperties, [](const TaskProperty& p) { return p.id; }, "TaskData", "id", errors);
}

const TaskProperty* TaskData::GetTaskProperty(int id) const
{
    const TaskProperty* row = FindRow(_TaskProperties, _TaskDict, id);
    if (!row)
        spdlog::error("TaskData: no mission {}", id);
    return row;
}

// Scans the table instead of the index, so a later row with a repeated id, which GetTaskProperty
// can't reach, still appears here. No match gives an empty list.
std::vector<const TaskProperty*> TaskData::OfType(int taskType) const
{
    std::vector<const TaskProperty*> rows;
    for (const auto& row : _TaskProperties)
        if (row.taskType == taskType)
            rows.push_back(&row);
    return rows;
}

std::vector<const TaskProperty*> TaskData::DailyProperties() const { return OfType(1); }

std::vector<const TaskProperty*> TaskData::AchieveProperties() const { return OfType(2); }

} // namespace Vornhal
