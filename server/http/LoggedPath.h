#pragma once

#include <string>
#include <string_view>

namespace parkfuse::server {

// A request path the service does not know, as it may appear in a log line: plain path
// characters (letters, "/", ".", "-", "_", "~") of its first 64 bytes, every run of digits as
// "#" (phone numbers, ids), and from an "@" on, the segment holding it and the rest as
// "*@..." (e-mail addresses). Escapes, query text, control bytes and binary end the path at
// "...". Known paths are logged by their own name instead.
std::string LoggedPath(std::string_view path);

} // namespace parkfuse::server
