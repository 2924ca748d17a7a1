#pragma once

#include "engine/scene/Color.h"
#include "engine/scene/Geometry.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {

// The property kinds a template can set, and their JSON forms:
//   Bool true | Int 3 | Float 1.5 | Double 1.5 | String "text" | Vector [x, y] |
//   Colour "#RRGGBB" or "#RRGGBBAA" | Strings ["a", "b"] | Json any value (read by the component).
enum class PropertyKind { Bool, Int, Float, Double, String, Vector, Colour, Strings, Json, Custom };

const char* PropertyKindName(PropertyKind kind);

// Each reads `value` into `out`; false (and `error`, one sentence) leaves `out` untouched.
bool ReadProperty(const nlohmann::json& value, bool& out, std::string& error);
bool ReadProperty(const nlohmann::json& value, int& out, std::string& error);
bool ReadProperty(const nlohmann::json& value, float& out, std::string& error);
bool ReadProperty(const nlohmann::json& value, double& out, std::string& error);
bool ReadProperty(const nlohmann::json& value, std::string& out, std::string& error);
bool ReadProperty(const nlohmann::json& value, Vec2& out, std::string& error);
bool ReadProperty(const nlohmann::json& value, Color& out, std::string& error);
bool ReadProperty(const nlohmann::json& value, std::vector<std::string>& out, std::string& error);
bool ReadProperty(const nlohmann::json& value, nlohmann::json& out, std::string& error);

template <class V> constexpr PropertyKind KindOf();
template <> constexpr PropertyKind KindOf<bool>() { return PropertyKind::Bool; }
template <> constexpr PropertyKind KindOf<int>() { return PropertyKind::Int; }
template <> constexpr PropertyKind KindOf<float>() { return PropertyKind::Float; }
template <> constexpr PropertyKind KindOf<double>() { return PropertyKind::Double; }
template <> constexpr PropertyKind KindOf<std::string>() { return PropertyKind::String; }
template <> constexpr PropertyKind KindOf<Vec2>() { return PropertyKind::Vector; }
template <> constexpr PropertyKind KindOf<Color>() { return PropertyKind::Colour; }
template <> constexpr PropertyKind KindOf<std::vector<std::string>>() { return PropertyKind::Strings; }
template <> constexpr PropertyKind KindOf<nlohmann::json>() { return PropertyKind::Json; }

} // namespace engine
