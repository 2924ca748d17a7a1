#pragma once

#include "game/foundation/DateTime.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Vornhal {
class WorkData;
struct WorkProperty;
} // namespace Vornhal

namespace GameData {

// The running work shift; id −1 when none runs.
class Work {
public:
    int id = -1;          // row id in the work table
    std::string record;   // start time as date-time text; empty when none

    // The work row for id, or none.
    const Vornhal::WorkProperty* GetProperty(const Vornhal::WorkData& work) const;
    // The start time read back from record; none when it is empty or unreadable.
    std::optional<Vornhal::DateTime> GetRecord() const { return Vornhal::DateTime::Parse(record); }

    // Stored under "WorkRecord": {"id":…,"record":…}, in this order.
    nlohmann::ordered_json ToJson() const;
    std::string Save() const { return ToJson().dump(); }
    // Sets the members present; a broken text gives the no-shift record. Problems go to `errors`.
    static Work FromJson(const nlohmann::json& value, std::vector<std::string>& errors);
    static Work Load(const std::string& text, std::vector<std::string>& errors);
};

} // namespace GameData
