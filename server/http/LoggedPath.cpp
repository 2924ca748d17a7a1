/*
 * Measures the leading plain run, then marks whatever was left out, so a log line shows that a
 * path was cut.
 */
#include "server/http/LoggedPath.h"

namespace parkfuse::server {
namespace {

constexpr size_t kMaxLogged = 64;

bool IsPlain(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '.'
        || c == '-' || c == '_' || c == '~';
}

} // namespace

std::string LoggedPath(std::string_view path)
{
    size_t plain = 0;
    while (plain < path.size() && plain < kMaxLogged && IsPlain(path[plain])) {
        ++plain;
    }
    std::string out(path.substr(0, plain));
    // Keeps the log field from being blank: "" gives "-", "%41" gives "-..." and "/a%20b" gives
    // "/a...".
    if (out.empty()) {
        out = "-";
    }
    if (plain < path.size()) {
        out += "...";
    }
    return out;
}

} // namespace parkfuse::server
