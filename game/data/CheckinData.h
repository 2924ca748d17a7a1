#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Vornhal {

// One day of the seven-day sign-in.
struct CheckinProperty {
    int day = 0;           // day number, used in the reward's source text
    int awardsType = 0;    // MoneyType
    int awardsValue = 0;
};

// The sign-in rewards, day 1 first, "Data/CheckinData": {"_CheckinProperties":[row, …]}.
class CheckinData {
public:
    // The game reads this many rows.
    static constexpr int Days = 7;

    CheckinData() = default;
    // Fewer or more than seven rows is reported in `errors`.
    static CheckinData FromJson(const nlohmann::json& asset, std::vector<std::string>& errors);
    explicit CheckinData(std::vector<CheckinProperty> rows) : _CheckinProperties(std::move(rows)) {}

    const std::vector<CheckinProperty>& CheckinProperties() const { return _CheckinProperties; }
    // Row `index`, from 0; none outside the table.
    const CheckinProperty* GetCheckinProperty(int index) const;

private:
    std::vector<CheckinProperty> _CheckinProperties;
};

} // namespace Vornhal
