/*
 * Converts JSON members into typed fields and collects readable errors instead of throwing. Each
 * Get finds the member, checks its type and, for integers and single floats, its range, and
 * assigns the output only once that succeeds. Callers can therefore preset defaults and read over
 * them. List readers build a local vector first and swap it in at the end.
 */
#include "game/data/FieldReader.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <limits>

namespace Vornhal {

using nlohmann::json;

void LogDataErrors(const std::vector<std::string>& errors)
{
    for (const auto& e : errors)
        spdlog::warn("data: {}", e);
}

std::string Concat(std::initializer_list<std::string_view> parts)
{
    std::size_t size = 0;
    for (auto part : parts)
        size += part.size();
    std::string text;
    // The sizes are summed first so that the appends need no further allocation.
    text.reserve(size);
    for (auto part : parts)
        text.append(part);
    return text;
}

// The object and the error list are held by reference, so both must outlive the reader; the
// context is its own copy.
FieldReader::FieldReader(const json& object, std::string context, std::vector<std::string>& errors)
    : mObject(object), mContext(std::move(context)), mErrors(errors)
{
}

// Null means the member is absent or the value is no object. A member that holds JSON null is
// still found, so it counts as present and then fails the type check.
const json* FieldReader::Find(const char* name) const
{
    if (!mObject.is_object())
        return nullptr;
    auto it = mObject.find(name);
    return it == mObject.end() ? nullptr : &*it;
}

bool FieldReader::Has(const char* name) const { return Find(name) != nullptr; }

void FieldReader::Error(const std::string& message) { mErrors.push_back(mContext + ": " + message); }

bool FieldReader::ReadInt(const json& value, const char* name, std::int64_t min, std::int64_t max, std::int64_t& out)
{
    // Unsigned values are tested first because is_number_integer is true for them too, and reading
    // a huge one as signed would wrap past the range check. For an int32 field, 3000000000 exceeds
    // 2147483647, so it is reported and the field stays as it was. A value written 5.0 is stored
    // as floating point and ends at the last error.
    if (value.is_number_unsigned()) {
        auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(max)) {
            Error(std::string(name) + " is out of range");
            return false;
        }
        out = static_cast<std::int64_t>(u);
        return true;
    }
    if (value.is_number_integer()) {
        auto v = value.get<std::int64_t>();
        if (v < min || v > max) {
            Error(std::string(name) + " is out of range");
            return false;
        }
        out = v;
        return true;
    }
    Error(std::string(name) + " is not a whole number");
    return false;
}

bool FieldReader::ReadNumber(const json& value, const char* name, double& out)
{
    if (!value.is_number()) {
        Error(std::string(name) + " is not a number");
        return false;
    }
    out = value.get<double>();
    return true;
}

void FieldReader::Get(const char* name, bool& out)
{
    const json* v = Find(name);
    if (!v)
        return;
    if (v->is_boolean())
        out = v->get<bool>();
    else
        Error(std::string(name) + " is not true or false");
}

void FieldReader::Get(const char* name, std::int32_t& out)
{
    const json* v = Find(name);
    std::int64_t value = 0;
    if (v && ReadInt(*v, name, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), value))
        out = static_cast<std::int32_t>(value);
}

void FieldReader::Get(const char* name, std::int64_t& out)
{
    const json* v = Find(name);
    std::int64_t value = 0;
    if (v && ReadInt(*v, name, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), value))
        out = value;
}

void FieldReader::Get(const char* name, double& out)
{
    const json* v = Find(name);
    double value = 0;
    if (v && ReadNumber(*v, name, value))
        out = value;
}

void FieldReader::Get(const char* name, float& out)
{
    const json* v = Find(name);
    double value = 0;
    if (!v || !ReadNumber(*v, name, value))
        return;
    // Checked before the cast, since converting a double beyond float's range is undefined. 1e39
    // is above the limit of about 3.4e38 and is reported.
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        Error(std::string(name) + " is out of range");
        return;
    }
    out = static_cast<float>(value);
}

void FieldReader::Get(const char* name, std::string& out)
{
    const json* v = Find(name);
    if (!v)
        return;
    if (v->is_string())
        out = v->get<std::string>();
    else
        Error(std::string(name) + " is not a text");
}

// Null covers both an absent member and one of the wrong type, but only the second adds an error.
const json* FieldReader::FindList(const char* name)
{
    const json* v = Find(name);
    if (v && !v->is_array()) {
        Error(std::string(name) + " is not a list");
        return nullptr;
    }
    return v;
}

void FieldReader::Get(const char* name, std::vector<float>& out)
{
    const json* v = FindList(name);
    if (!v)
        return;
    // With [1, "x", 3] the second element is reported and the caller's list stays whole. An empty
    // array is valid and replaces the list with an empty one.
    std::vector<float> values;
    for (const auto& element : *v) {
        double value = 0;
        if (!ReadNumber(element, name, value))
            return;
        values.push_back(static_cast<float>(value));
    }
    out = std::move(values);
}

void FieldReader::Get(const char* name, std::vector<PairInt>& out)
{
    const json* v = FindList(name);
    if (!v)
        return;
    std::vector<PairInt> pairs;
    std::size_t i = 0;
    for (const auto& element : *v) {
        // The nested reader shares the error list and extends the context, giving for example
        // "GameConfig.WorkRewardScale[2]".
        FieldReader pair(element, mContext + "." + name + "[" + std::to_string(i++) + "]", mErrors);
        if (!pair.IsObject()) {
            pair.Error("is not a {key, value} object");
            return;
        }
        // A missing or mistyped key or value is reported, yet the pair is still added with its
        // initial value there. Only an element that is not an object abandons the whole list.
        PairInt p;
        pair.Need("key", p.key);
        pair.Need("value", p.value);
        pairs.push_back(p);
    }
    out = std::move(pairs);
}

} // namespace Vornhal
