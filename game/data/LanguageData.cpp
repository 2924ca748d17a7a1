/*
 * Loads the text rows, indexes them by key and answers lookups in a given or the configured
 * language. The rows stay in asset order, and the index holds positions, not pointers, so it
 * remains right when the table is copied or moved. The shared instance lives in a lazy holder.
 */
#include "game/data/LanguageData.h"

#include "game/data/FieldReader.h"
#include "game/data/GameConfig.h"

namespace Vornhal {

namespace {

LazyInstance<LanguageData>& Holder()
{
    static LazyInstance<LanguageData> holder;
    return holder;
}

} // namespace

LanguageData LanguageData::FromJson(const nlohmann::json& asset, std::vector<std::string>& errors)
{
    auto rows = ReadRows<LanguageProperty>(asset, "LanguageData", "propertys", errors,
        [](FieldReader& r, LanguageProperty& row) {
            r.Need("key", row.key);
            r.Need("ch", row.ch);
            r.Need("en", row.en);
        });
    return LanguageData(std::move(rows), &errors);
}

LanguageData::LanguageData(std::vector<LanguageProperty> rows, std::vector<std::string>* errors)
    : propertys(std::move(rows))
{
    std::vector<std::string> local;
    for (std::size_t i = 0; i < propertys.size(); ++i) {
        // emplace leaves an existing entry alone, so the first row wins. If rows 0 and 2 share a
        // key, the message names both; row 2 stays in propertys but is not found by key.
        auto [it, added] = dict.emplace(propertys[i].key, i);
        if (!added)
            (errors ? *errors : local).push_back("LanguageData: duplicate key \"" + propertys[i].key + "\" (rows " +
                std::to_string(it->second) + " and " + std::to_string(i) + "); the later row is ignored");
    }
    // Empty when the caller passed a list, so nothing is reported twice.
    LogDataErrors(local);
}

std::string LanguageData::GetText(const std::string& key, LanguageCode code) const
{
    auto it = dict.find(key);
    return it == dict.end() ? key : propertys[it->second].GetText(code);
}

// Uses the configured language, not _languageCode, and may trigger the loading of GameConfig.
std::string LanguageData::GetText(const std::string& key) const { return GetText(key, GameConfig::Instance().Language); }

LanguageCode LanguageData::Code()
{
    if (_languageCode == LanguageCode::None)
        _languageCode = LanguageCode::English;
    return _languageCode;
}

LanguageData& LanguageData::Instance() { return Holder().Get(); }

void LanguageData::SetLoader(LazyInstance<LanguageData>::Loader loader) { Holder().SetLoader(std::move(loader)); }

void LanguageData::Destroy() { Holder().Destroy(); }

} // namespace Vornhal
