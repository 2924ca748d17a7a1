#pragma once

#include "game/data/WorkProperty.h"

#include <nlohmann/json.hpp>

#include <string>
#include <unordered_map>
#include <vector>

namespace Vornhal {

// The work shifts in list order, "Data/WorkData": {"_WorkProperties":[row, …]}.
class WorkData {
public:
    WorkData() = default;
    static WorkData FromJson(const nlohmann::json& asset, std::vector<std::string>& errors);
    // From rows made in code; problems go to `errors`, or to the log when none is given.
    explicit WorkData(std::vector<WorkProperty> rows, std::vector<std::string>* errors = nullptr);

    const std::vector<WorkProperty>& WorkProperties() const { return _WorkProperties; }
    // The first row with `id`, or none.
    const WorkProperty* GetProperty(int id) const;

private:
    std::vector<WorkProperty> _WorkProperties;
    std::unordered_map<int, std::size_t> _workDict;
};

} // namespace Vornhal
