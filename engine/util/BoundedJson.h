#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace engine {

// Parses JSON text from outside, refusing arrays and objects nested more than `maxDepth` deep:
// writing such a value back out recurses once a level, so a small hostile text could overflow the
// stack. The result is discarded (is_discarded()) when the text is not JSON or nests too deep;
// `tooDeep`, when given, tells which. `allowComments` lets // and /* */ comments stand between values.
nlohmann::json ParseBoundedJson(std::string_view text, int maxDepth, bool* tooDeep = nullptr,
                                bool allowComments = false);

} // namespace engine
