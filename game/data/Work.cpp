/*
 * Saves the running shift as JSON, restores it and finds its row in the work table. Restoring
 * starts from the no-shift defaults and overwrites them with the members found.
 */
#include "game/data/Work.h"

#include "game/data/FieldReader.h"
#include "game/data/WorkData.h"

namespace GameData {

const Vornhal::WorkProperty* Work::GetProperty(const Vornhal::WorkData& work) const { return work.GetProperty(id); }

nlohmann::ordered_json Work::ToJson() const
{
    nlohmann::ordered_json value;
    value["id"] = id;
    value["record"] = record;
    return value;
}

Work Work::FromJson(const nlohmann::json& value, std::vector<std::string>& errors)
{
    Work work;
    Vornhal::FieldReader r(value, "WorkRecord", errors);
    if (!r.IsObject()) {
        r.Error("is not an object; no shift");
        return work;
    }
    r.Get("id", work.id);
    r.Get("record", work.record);
    return work;
}

Work Work::Load(const std::string& text, std::vector<std::string>& errors)
{
    // With exceptions turned off, broken text parses to a discarded value; that is no object, so
    // FromJson reports it and returns id −1.
    return FromJson(nlohmann::json::parse(text, nullptr, false), errors);
}

} // namespace GameData
