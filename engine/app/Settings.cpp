#include "engine/app/Settings.h"

#include "engine/util/BoundedJson.h"
#include "engine/util/NumberText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

extern char** environ;

namespace engine {

namespace {

constexpr std::string_view kPrefix = "PARKFUSE_";
// Settings are a flat object; a value may be a small JSON structure, never a deep one.
constexpr int kMaxDepth = 32;

std::string Lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// A JSON value as setting text: strings as they are, everything else as compact JSON.
std::string AsText(const nlohmann::json& value)
{
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// Reads the file's values into `values`; a missing file adds nothing. False and `error` otherwise.
bool ReadFile(const std::filesystem::path& file, std::map<std::string, std::string, std::less<>>& values,
              std::string& error)
{
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec))
        return true;
    const std::string failure = "Settings file " + file.string() + " ";
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in)
        text << in.rdbuf();
    if (!in || std::filesystem::is_directory(file, ec)) {
        error = failure + "cannot be read; using the defaults.";
        return false;
    }
    const std::string content = text.str();
    if (content.find_first_not_of(" \t\r\n") == std::string::npos)
        return true;   // an empty file is an empty object
    bool tooDeep = false;
    const auto json = ParseBoundedJson(content, kMaxDepth, &tooDeep, true);
    if (json.is_discarded() || !json.is_object()) {
        const std::string problem = tooDeep ? "nests values more than " + std::to_string(kMaxDepth) + " levels deep"
            : json.is_discarded()           ? "is not valid JSON"
                                            : "is not a JSON object";
        error = failure + problem + "; using the defaults (the file is left as it is).";
        return false;
    }
    for (const auto& [key, value] : json.items())
        if (!value.is_null())
            values[key] = AsText(value);
    return true;
}

void ReadEnvironment(std::map<std::string, std::string, std::less<>>& values)
{
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const auto eq = text.find('=');
        if (eq == std::string_view::npos || eq <= kPrefix.size() || text.substr(0, kPrefix.size()) != kPrefix)
            continue;
        const auto value = text.substr(eq + 1);
        // An empty variable is how shells unset things in passing (VAR= cmd): it leaves the key alone.
        if (!value.empty())
            values[Lower(text.substr(kPrefix.size(), eq - kPrefix.size()))] = std::string(value);
    }
}

// "http://user:pass@host/" -> "http://***@host/": a URL may carry credentials too.
std::string MaskUrlCredentials(std::string value)
{
    const auto scheme = value.find("://");
    if (scheme == std::string::npos)
        return value;
    const auto start = scheme + 3;
    const auto end = value.find_first_of("/?#", start);
    const auto at = value.rfind('@', end == std::string::npos ? value.size() : end);
    if (at == std::string::npos || at < start)
        return value;
    return value.replace(start, at - start, "***");
}

} // namespace

Settings Settings::Load(const std::filesystem::path& file, const std::map<std::string, std::string>& flagValues,
                        std::string& error)
{
    return Load(std::vector{file}, flagValues, error);
}

Settings Settings::Load(const std::vector<std::filesystem::path>& files,
                        const std::map<std::string, std::string>& flagValues, std::string& error)
{
    Settings settings;
    error.clear();
    for (const auto& file : files) {
        std::map<std::string, std::string, std::less<>> layer;
        std::string problem;
        if (ReadFile(file, layer, problem)) {
            for (auto& [key, value] : layer)
                settings.mValues[key] = std::move(value);
        } else {
            error += (error.empty() ? "" : "\n") + problem;
        }
    }
    ReadEnvironment(settings.mValues);
    for (const auto& [key, value] : flagValues)
        settings.mValues[key] = value;
    return settings;
}

bool Settings::Has(std::string_view key) const
{
    return mValues.find(key) != mValues.end();
}

std::string Settings::Get(std::string_view key, std::string_view fallback) const
{
    const auto it = mValues.find(key);
    return it != mValues.end() ? it->second : std::string(fallback);
}

int Settings::GetInt(std::string_view key, int fallback) const
{
    const auto it = mValues.find(key);
    return it != mValues.end() ? ParseNumber<int>(it->second).value_or(fallback) : fallback;
}

double Settings::GetDouble(std::string_view key, double fallback) const
{
    const auto it = mValues.find(key);
    return it != mValues.end() ? ParseNumber<double>(it->second).value_or(fallback) : fallback;
}

bool Settings::GetBool(std::string_view key, bool fallback) const
{
    const auto it = mValues.find(key);
    if (it == mValues.end())
        return fallback;
    const std::string text = Lower(it->second);
    if (text == "true" || text == "1" || text == "yes" || text == "on")
        return true;
    if (text == "false" || text == "0" || text == "no" || text == "off")
        return false;
    return fallback;
}

void Settings::Set(std::string_view key, std::string_view value)
{
    mValues[std::string(key)] = std::string(value);
}

std::string Settings::Describe() const
{
    std::string out;
    for (const auto& [key, value] : mValues) {
        out += key;
        out += '=';
        out += LooksSecret(key) && !value.empty() ? std::string("***") : MaskUrlCredentials(value);
        out += '\n';
    }
    return out;
}

bool Settings::LooksSecret(std::string_view key)
{
    const std::string lower = Lower(key);
    for (std::string_view word : {"key", "secret", "password", "passwd", "token", "credential"})
        if (lower.find(word) != std::string::npos)
            return true;
    // A cipher's initialisation vector ("store_iv") is as secret as its key.
    return lower == "iv" || lower.ends_with("_iv");
}

std::string Settings::VariableName(std::string_view key)
{
    std::string name(kPrefix);
    for (unsigned char c : key)
        name += static_cast<char>(std::toupper(c));
    return name;
}

} // namespace engine
