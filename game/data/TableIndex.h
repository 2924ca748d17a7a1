#pragma once

#include "game/data/FieldReader.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Vornhal {

// Row positions by key, first row first: a key that repeats is a data error, reported with the table
// and the key, and the later row stays out of the index (the lookups answer with the first). With no
// error list the problems are logged.
template <class Row, class KeyOf>
std::unordered_map<int, std::size_t> IndexRows(const std::vector<Row>& rows, KeyOf keyOf, const std::string& table,
    const char* field, std::vector<std::string>* errorList)
{
    std::vector<std::string> local;
    std::vector<std::string>& errors = errorList ? *errorList : local;
    std::unordered_map<int, std::size_t> index;
    index.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        int key = keyOf(rows[i]);
        auto [it, added] = index.emplace(key, i);
        if (!added)
            errors.push_back(table + ": duplicate " + field + " " + std::to_string(key) + " (rows " +
                std::to_string(it->second) + " and " + std::to_string(i) + "); the later row is ignored");
    }
    LogDataErrors(local);
    return index;
}

// The row for `key`, or none.
template <class Row>
const Row* FindRow(const std::vector<Row>& rows, const std::unordered_map<int, std::size_t>& index, int key)
{
    auto it = index.find(key);
    return it == index.end() ? nullptr : &rows[it->second];
}

} // namespace Vornhal
