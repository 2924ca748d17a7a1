#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A persistent string-to-string map in an SQLite file (WAL). Every set is committed before it
// returns, so a kill at any moment keeps every set that returned. Safe to call from any thread.
class PrefStore {
public:
    // Opens or creates. A corrupt file is moved aside (time stamp in its name) and a fresh store made;
    // returns nullptr and fills `error` (one clear sentence) when nothing can be opened.
    static std::unique_ptr<PrefStore> Open(const std::filesystem::path& file, std::string& error);
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    bool Has(std::string_view key) const;
    std::optional<std::string> Get(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    int GetInt(std::string_view key, int fallback = 0) const;       // missing or unparsable -> fallback
    float GetFloat(std::string_view key, float fallback = 0.f) const;
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);                   // "C" locale text
    void SetFloat(std::string_view key, float value);
    void Delete(std::string_view key);

    const std::filesystem::path& File() const;
    // Where a corrupt file was moved when this store was opened; empty when nothing was moved.
    const std::filesystem::path& MovedAside() const;

private:
    class Impl;
    explicit PrefStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> mImpl;
};

} // namespace engine
