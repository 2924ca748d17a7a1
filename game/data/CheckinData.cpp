/*
 * Turns the sign-in asset into rows and hands them out by position. Lookup ignores the row's own
 * day number, so the asset has to list day 1 first.
 */
#include "game/data/CheckinData.h"

#include "game/data/FieldReader.h"
#include "game/data/TableIndex.h"

namespace Vornhal {

CheckinData CheckinData::FromJson(const nlohmann::json& asset, std::vector<std::string>& errors)
{
    auto rows = ReadRows<CheckinProperty>(asset, "CheckinData", "_CheckinProperties", errors,
        [](FieldReader& r, CheckinProperty& row) {
            r.Need("day", row.day);
            r.Need("awardsType", row.awardsType);
            r.Need("awardsValue", row.awardsValue);
        });
    // A wrong row count is only reported; the rows read are still kept.
    if (rows.size() != static_cast<std::size_t>(Days))
        errors.push_back("CheckinData: " + std::to_string(rows.size()) + " rows, the sign-in reads 7");
    // The returned index is not kept, as lookup goes by position; the call serves for its reports.
    IndexRows(rows, [](const CheckinProperty& p) { return p.day; }, "CheckinData", "day", &errors);
    return CheckinData(std::move(rows));
}

const CheckinProperty* CheckinData::GetCheckinProperty(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= _CheckinProperties.size())
        return nullptr;
    return &_CheckinProperties[static_cast<std::size_t>(index)];
}

} // namespace Vornhal
