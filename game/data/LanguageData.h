#pragma once

#include "game/data/LazyInstance.h"
#include "game/data/Types.h"

#include <nlohmann/json.hpp>

#include <string>
#include <unordered_map>
#include <vector>

namespace Vornhal {

struct LanguageProperty {
    std::string key;
    std::string ch;  // Chinese
    std::string en;  // English

    // ch for Chinese, en for every other code.
    const std::string& GetText(LanguageCode code) const { return code == LanguageCode::Chinese ? ch : en; }
};

// The text table, "Data/LanguageData": {"propertys":[{key, ch, en}, …]}.
class LanguageData {
public:
    LanguageData() = default;
    static LanguageData FromJson(const nlohmann::json& asset, std::vector<std::string>& errors);
    // From rows made in code; a repeated key goes to `errors`, or to the log when none is given.
    explicit LanguageData(std::vector<LanguageProperty> rows, std::vector<std::string>* errors = nullptr);

    const std::vector<LanguageProperty>& Propertys() const { return propertys; }
    bool HasKey(const std::string& key) const { return dict.count(key) != 0; }
    // The text of `key` in GameConfig.Language (Chinese: ch, otherwise en); the key itself when absent.
    std::string GetText(const std::string& key) const;
    std::string GetText(const std::string& key, LanguageCode code) const;

    // _languageCode, set to English first when it is None.
    LanguageCode Code();
    void SetCode(LanguageCode code) { _languageCode = code; }

    // The loaded table, made on first use by the installed loader (empty without one).
    static LanguageData& Instance();
    static void SetLoader(LazyInstance<LanguageData>::Loader loader);
    static void Destroy();

private:
    std::vector<LanguageProperty> propertys;
    std::unordered_map<std::string, std::size_t> dict;
    LanguageCode _languageCode = LanguageCode::None;
};

} // namespace Vornhal
