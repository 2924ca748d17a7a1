#pragma once

#include <nlohmann/json_fwd.hpp>

#include <initializer_list>
#include <string>

namespace engine {

// Readers for template properties that are not plain fields.
// Four numbers [left, top, right, bottom] (a single number: all four).
bool ReadBorder(const nlohmann::json& value, float out[4], std::string& error);
// One of `names`; its index goes to `out`.
bool ReadChoice(const nlohmann::json& value, std::initializer_list<const char*> names, int& out, std::string& error);

} // namespace engine
