#pragma once

#include "game/data/TaskProperty.h"

#include <nlohmann/json.hpp>

#include <string>
#include <unordered_map>
#include <vector>

namespace Vornhal {

// Daily missions and achievements, "Data/TaskData": {"_TaskProperties":[row, …]}.
class TaskData {
public:
    TaskData() = default;
    static TaskData FromJson(const nlohmann::json& asset, std::vector<std::string>& errors);
    // From rows made in code; problems go to `errors`, or to the log when none is given.
    explicit TaskData(std::vector<TaskProperty> rows, std::vector<std::string>* errors = nullptr);

    const std::vector<TaskProperty>& TaskProperties() const { return _TaskProperties; }
    // The mission with `id`. An absent id is the caller's error: logged, and answered with none.
    const TaskProperty* GetTaskProperty(int id) const;
    // New lists of the rows with taskType 1 (daily), respectively 2, in table order.
    std::vector<const TaskProperty*> DailyProperties() const;
    std::vector<const TaskProperty*> AchieveProperties() const;

private:
    std::vector<const TaskProperty*> OfType(int taskType) const;

    std::vector<TaskProperty> _TaskProperties;
    std::unordered_map<int, std::size_t> _TaskDict;
};

} // namespace Vornhal
