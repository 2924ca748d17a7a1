#pragma once

#include <string>
#include <string_view>

namespace parkfuse::server {

// A request path as it may appear in a log line: the leading run of plain path characters
// (letters, digits, "/", ".", "-", "_", "~"), at most 64 of them, then "..." when anything
// was cut. Escapes, query text, control bytes and binary never reach the log.
std::string LoggedPath(std::string_view path);

} // namespace parkfuse::server
