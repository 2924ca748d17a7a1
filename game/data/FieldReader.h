#pragma once

#include "game/data/PairInt.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <string>
#include <vector>

namespace Vornhal {

// Reads the members of one JSON object into typed fields. Nothing throws: every problem becomes one
// line in `errors`, prefixed by the context ("LevelData._LevelProperties[3]"), and the field keeps
// the value it had.
class FieldReader {
public:
    FieldReader(const nlohmann::json& object, std::string context, std::vector<std::string>& errors);

    bool IsObject() const { return mObject.is_object(); }
    bool Has(const char* name) const;

    // Optional member: set when present and of the right type; a wrong type is an error.
    void Get(const char* name, bool& out);
    void Get(const char* name, std::int32_t& out);
    void Get(const char* name, std::int64_t& out);
    void Get(const char* name, float& out);
    void Get(const char* name, double& out);
    void Get(const char* name, std::string& out);
    void Get(const char* name, std::vector<float>& out);
    void Get(const char* name, std::vector<PairInt>& out);

    // Required member: as Get, and a missing member is an error too.
    template <class T>
    void Need(const char* name, T& out)
    {
        if (Has(name))
            Get(name, out);
        else
            Error(std::string("missing ") + name);
    }

    void Error(const std::string& message);
    const std::string& Context() const { return mContext; }

private:
    const nlohmann::json* Find(const char* name) const;
    const nlohmann::json* FindList(const char* name);
    bool ReadInt(const nlohmann::json& value, const char* name, std::int64_t min, std::int64_t max, std::int64_t& out);
    bool ReadNumber(const nlohmann::json& value, const char* name, double& out);

    const nlohmann::json& mObject;
    std::string mContext;
    std::vector<std::string>& mErrors;
};

// Logs data errors of a table made from code (one warning line each).
void LogDataErrors(const std::vector<std::string>& errors);

// The parts joined into one text (kept out of line: g++ 12 at -O3 misreads inlined string sums).
std::string Concat(std::initializer_list<std::string_view> parts);

// The rows of a table: the array member `member` of the asset's root object, each element parsed by
// `parse(FieldReader&, Row&)`. An element that is not an object is reported and skipped; a missing or
// malformed array gives no rows and one error.
template <class Row, class Parse>
std::vector<Row> ReadRows(const nlohmann::json& root, std::string_view table, const char* member,
    std::vector<std::string>& errors, Parse parse)
{
    std::vector<Row> rows;
    if (!root.is_object()) {
        errors.push_back(Concat({table, ": the asset is not a JSON object"}));
        return rows;
    }
    auto it = root.find(member);
    if (it == root.end() || !it->is_array()) {
        errors.push_back(Concat({table, ": ", member, " is missing or not an array"}));
        return rows;
    }
    rows.reserve(it->size());
    std::size_t i = 0;
    for (const auto& element : *it) {
        FieldReader reader(element, Concat({table, ".", member, "[", std::to_string(i++), "]"}), errors);
        if (!reader.IsObject()) {
            reader.Error("is not an object; row skipped");
            continue;
        }
        Row row;
        parse(reader, row);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace Vornhal
