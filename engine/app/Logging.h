#pragma once

#include <string_view>

namespace engine {

// spdlog to stderr, never to stdout (the automation driver owns stdout). Unknown level -> info,
// with a warning.
void SetUpLogging(std::string_view level);

} // namespace engine
