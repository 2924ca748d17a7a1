/*
 * Turns JSON property values into plain numbers, returning false with a message in `error` when
 * the value does not fit.
 */
#include "engine/ui/PropertyReaders.h"

#include <nlohmann/json.hpp>

namespace engine {

bool ReadBorder(const nlohmann::json& value, float out[4], std::string& error)
{
    if (value.is_number()) {
        for (int i = 0; i < 4; ++i)
            out[i] = value.get<float>();
        return true;
    }
    if (!value.is_array() || value.size() != 4) {
        error = "expected [left, top, right, bottom] or one number";
        return false;
    }
    // All four entries are checked before the first is written, so a rejected array leaves `out`
    // as it was.
    for (const auto& v : value)
        if (!v.is_number() || v.get<float>() < 0.f) {
            error = "border values must be numbers of at least 0";
            return false;
        }
    for (int i = 0; i < 4; ++i)
        out[i] = value[static_cast<std::size_t>(i)].get<float>();
    return true;
}

bool ReadChoice(const nlohmann::json& value, std::initializer_list<const char*> names, int& out, std::string& error)
{
    // The index counts the names passed over, so "end" in start, center, end gives 2. The quoted
    // list grows alongside, ready for the error if nothing matches; a value that is not a string
    // ends there too.
    int index = 0;
    std::string list;
    for (const char* name : names) {
        if (value.is_string() && value.get<std::string>() == name) {
            out = index;
            return true;
        }
        list += (index++ == 0 ? "\"" : ", \"") + std::string(name) + "\"";
    }
    error = "expected one of " + list;
    return false;
}

} // namespace engine
