/*
 * Converts JSON values into typed component properties, with one ReadProperty overload per target
 * type. Each returns true and fills `out`, or returns false with a message in `error` and leaves
 * `out` as it was, so a bad value keeps the earlier setting. PropertyKindName supplies the
 * readable name of a kind.
 */
#include "engine/scene/PropertyValue.h"

#include <cmath>
#include <limits>

namespace engine {

const char* PropertyKindName(PropertyKind kind)
{
    // There is no default case, so compilers that check switches over enums can warn when a new
    // kind is not named here.
    switch (kind) {
    case PropertyKind::Bool: return "bool";
    case PropertyKind::Int: return "int";
    case PropertyKind::Float: return "float";
    case PropertyKind::Double: return "double";
    case PropertyKind::String: return "string";
    case PropertyKind::Vector: return "vector";
    case PropertyKind::Colour: return "colour";
    case PropertyKind::Strings: return "list of strings";
    case PropertyKind::Json: return "json";
    case PropertyKind::Custom: return "custom";
    }
    return "?";
}

bool ReadProperty(const nlohmann::json& value, bool& out, std::string& error)
{
    if (!value.is_boolean()) {
        error = "expected true or false";
        return false;
    }
    out = value.get<bool>();
    return true;
}

bool ReadProperty(const nlohmann::json& value, int& out, std::string& error)
{
    if (value.is_number_integer()) {
        // Read as 64 bits first so the range can be checked before narrowing: 3000000000 is
        // refused instead of wrapping.
        const auto v = value.get<std::int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(v);
            return true;
        }
    } else if (value.is_number_float()) {
        const double v = value.get<double>();
        // A number written with a fraction passes if it is whole: 7.0 gives 7, 7.5 is refused. NaN
        // fails the first test and infinity the second.
        if (v == std::floor(v) && std::fabs(v) <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(v);
            return true;
        }
    }
    error = "expected a whole number within 32 bits";
    return false;
}

bool ReadProperty(const nlohmann::json& value, double& out, std::string& error)
{
    // Integers count as numbers too, so 3 reads as 3.0.
    if (!value.is_number()) {
        error = "expected a number";
        return false;
    }
    out = value.get<double>();
    return true;
}

bool ReadProperty(const nlohmann::json& value, float& out, std::string& error)
{
    double v = 0.0;
    // Shares the check and the message of the double overload, then narrows, which may round.
    if (!ReadProperty(value, v, error))
        return false;
    out = static_cast<float>(v);
    return true;
}

bool ReadProperty(const nlohmann::json& value, std::string& out, std::string& error)
{
    if (!value.is_string()) {
        error = "expected a string";
        return false;
    }
    out = value.get<std::string>();
    return true;
}

bool ReadProperty(const nlohmann::json& value, Vec2& out, std::string& error)
{
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        error = "expected [x, y]";
        return false;
    }
    out = {value[0].get<float>(), value[1].get<float>()};
    return true;
}

bool ReadProperty(const nlohmann::json& value, Color& out, std::string& error)
{
    // A value that is not a string becomes an empty result, so it ends in the same error as text
    // that does not parse.
    const auto parsed = value.is_string() ? Color::Parse(value.get<std::string>()) : std::nullopt;
    if (!parsed) {
        error = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
        return false;
    }
    out = *parsed;
    return true;
}

bool ReadProperty(const nlohmann::json& value, std::vector<std::string>& out, std::string& error)
{
    if (!value.is_array()) {
        error = "expected a list of strings";
        return false;
    }
    // Collected aside, so a bad item halfway through does not leave `out` partly filled.
    std::vector<std::string> items;
    for (const auto& item : value) {
        if (!item.is_string()) {
            error = "expected a list of strings";
            return false;
        }
        items.push_back(item.get<std::string>());
    }
    out = std::move(items);
    return true;
}

// Accepts any value, null included; checking the content is left to whoever uses it.
bool ReadProperty(const nlohmann::json& value, nlohmann::json& out, std::string& /*error*/)
{
    out = value;
    return true;
}

} // namespace engine
