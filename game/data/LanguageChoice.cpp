/*
 * Picks the starting language from the first source that parses: stored preference, then setting,
 * then the caller's fallback. Initial parses the name that Store writes, so the two must agree on
 * its spelling.
 */
#include "game/data/LanguageChoice.h"

#include "engine/app/Settings.h"
#include "engine/prefs/PrefStore.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace Vornhal {

std::optional<LanguageCode> LanguageChoice::Parse(std::string_view text)
{
    std::string lower(text);
    // The unsigned char parameter keeps bytes above 127 from reaching tolower as negative values,
    // which is undefined behaviour.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "english" || lower == "en")
        return LanguageCode::English;
    if (lower == "chinese" || lower == "zh" || lower == "ch" || lower == "cn")
        return LanguageCode::Chinese;
    return std::nullopt;
}

LanguageCode LanguageChoice::Initial(const engine::Settings& settings, const engine::PrefStore* prefs,
                                     LanguageCode fallback)
{
    // An unreadable preference falls through silently; only a bad setting is logged.
    if (prefs != nullptr)
        if (const auto stored = Parse(prefs->GetString(PREF_KEY)))
            return *stored;
    if (settings.Has(SETTING)) {
        const std::string value = settings.Get(SETTING);
        if (const auto code = Parse(value))
            return *code;
        spdlog::warn("Setting language=\"{}\" is neither English nor Chinese; using {}", value, EnumName(fallback));
    }
    // None is never returned: it becomes English.
    return fallback == LanguageCode::None ? LanguageCode::English : fallback;
}

void LanguageChoice::Store(engine::PrefStore& prefs, LanguageCode code)
{
    prefs.SetString(PREF_KEY, EnumName(code));
}

} // namespace Vornhal
