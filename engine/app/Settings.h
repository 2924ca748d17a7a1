#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Layered settings: files (the system's, then the player's) < PARKFUSE_* environment < command-line flags.
// Keys are lower snake case ("backend", "log_level"); the variable of key k is "PARKFUSE_" + upper(k).
// A file is a flat JSON object, // and /* */ comments allowed; game code reads its own keys with
// defaults; unknown keys are kept.
class Settings {
public:
    // A missing file is fine. A malformed file fills `error` and contributes nothing; it is never
    // rewritten. The environment is read from the process.
    static Settings Load(const std::filesystem::path& file, const std::map<std::string, std::string>& flagValues,
                         std::string& error);
    // The files weakest first; an empty path is skipped. `error` holds a line for each malformed one,
    // which alone contributes nothing.
    static Settings Load(const std::vector<std::filesystem::path>& files,
                         const std::map<std::string, std::string>& flagValues, std::string& error);

    bool Has(std::string_view key) const;
    std::string Get(std::string_view key, std::string_view fallback = {}) const;
    int GetInt(std::string_view key, int fallback) const;          // unparsable -> fallback
    double GetDouble(std::string_view key, double fallback) const;
    bool GetBool(std::string_view key, bool fallback) const;       // true/false, 1/0, yes/no, on/off
    void Set(std::string_view key, std::string_view value);        // strongest layer; for tests and flags

    // "key=value" lines, sorted, values of secret-looking keys masked; safe to log.
    std::string Describe() const;
    static bool LooksSecret(std::string_view key);
    static std::string VariableName(std::string_view key);          // "log_level" -> "PARKFUSE_LOG_LEVEL"

private:
    std::map<std::string, std::string, std::less<>> mValues;
};

} // namespace engine
