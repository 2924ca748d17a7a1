/*
 * Finds the service's environment file, reads it and turns its KEY=VALUE lines into a map. Read()
 * loads the whole file and hands it to Parse(), which cuts it into lines, trims each and unquotes
 * the values. Lines it cannot use are dropped without an error, so just a file that cannot be read
 * is reported.
 */
#include "server/app/EnvironmentFile.h"

#include "engine/util/ProgramFolder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace parkfuse::server {
namespace {

// The carriage return is here so that lines ending in CRLF lose it too.
constexpr std::string_view kWhitespace = " \t\r";

std::string_view Trim(std::string_view text)
{
    const size_t start = text.find_first_not_of(kWhitespace);
    if (start == std::string_view::npos) {
        return {};
    }
    return text.substr(start, text.find_last_not_of(kWhitespace) - start + 1);
}

bool IsName(std::string_view name)
{
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) {
        return false;
    }
    for (char c : name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) {
            return false;
        }
    }
    return true;
}

std::string Unquote(std::string_view value)
{
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
        return std::string(value.substr(1, value.size() - 2));
    }
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        std::string out;
        const std::string_view inner = value.substr(1, value.size() - 2);
        for (size_t i = 0; i < inner.size(); ++i) {
            // A backslash is dropped only before a quote or another backslash: "a\"b" gives a"b,
            // while "a\nb" keeps its backslash.
            if (inner[i] == '\\' && i + 1 < inner.size() && (inner[i + 1] == '"' || inner[i + 1] == '\\')) {
                ++i;
            }
            out += inner[i];
        }
        return out;
    }
    return std::string(value);
}

} // namespace

EnvironmentFile::Values EnvironmentFile::Parse(std::string_view text)
{
    Values values;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = Trim(text.substr(0, end));
        // The last line may have no newline; end + 1 would then pass the end of the text, so the
        // cut is limited to its size.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.empty() || line[0] == '#' || line[0] == ';') {
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            continue;
        }
        const std::string_view name = Trim(line.substr(0, eq));
        if (IsName(name)) {
            // Split at the first "=", so a URL with more of them stays whole. Of two lines with
            // one name, the later wins.
            values[std::string(name)] = Unquote(Trim(line.substr(eq + 1)));
        }
    }
    return values;
}

std::optional<EnvironmentFile::Values> EnvironmentFile::Read(const std::string& path, std::string& error)
{
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) {
        return Values{};
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) {
        text << in.rdbuf();
    }
    // On Linux a directory can be opened like a file without `in` failing, hence the separate
    // test.
    if (!in || std::filesystem::is_directory(path, ec)) {
        error = "cannot read " + path + (errno != 0 ? std::string(" (") + std::strerror(errno) + ")" : std::string());
        return std::nullopt;
    }
    return Parse(text.str());
}

std::string EnvironmentFile::InstalledPath()
{
    const std::filesystem::path here = engine::ProgramFolder();
    std::error_code ec;
    if (here.empty() || std::filesystem::equivalent(here, PARKFUSE_BUILD_BIN_DIR, ec)) {
        return {};
    }
    return (here / PARKFUSE_INSTALLED_SERVER_ENV).lexically_normal().string();
}

} // namespace parkfuse::server
