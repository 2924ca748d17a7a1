/*
 * Reduces a request path to text fit for a log line: cuts it before the segment holding an "@",
 * then copies the rest byte by byte until the length limit or a byte that is neither digit nor
 * plain.
 */
#include "server/http/LoggedPath.h"

namespace parkfuse::server {
namespace {

constexpr size_t kMaxLogged = 64;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsPlain(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '/' || c == '.' || c == '-' || c == '_'
        || c == '~';
}

} // namespace

std::string LoggedPath(std::string_view path)
{
    // An address anywhere hides its whole segment and all after it, however long the path.
    const size_t atSign = path.find('@');
    std::string_view kept = path;
    if (atSign != std::string_view::npos) {
        const size_t segment = path.rfind('/', atSign);
        kept = path.substr(0, segment == std::string_view::npos ? 0 : segment + 1);
    }
    std::string out;
    size_t at = 0;
    for (; at < kept.size() && at < kMaxLogged; ++at) {
        const char c = kept[at];
        if (IsDigit(c)) {
            if (out.empty() || out.back() != '#') {
                out += '#';
            }
        } else if (IsPlain(c)) {
            out += c;
        } else {
            break;
        }
    }
    // Tested before the "@" ending, so a path stopped early ends in a bare "..." even when it also
    // held an address.
    if (at < kept.size()) {
        return (out.empty() ? "-" : out) + "...";
    }
    if (kept.size() < path.size()) {
        return out + "*@...";
    }
    return out.empty() ? "-" : out;
}

} // namespace parkfuse::server
