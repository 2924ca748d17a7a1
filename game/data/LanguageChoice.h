#pragma once

#include "game/data/Types.h"

#include <optional>
#include <string_view>

namespace engine {
class PrefStore;
class Settings;
} // namespace engine

namespace Vornhal {

// The language the player reads: the one chosen in the settings panel (kept as the plain
// preference "language"), else the setting `language`, else the configuration's.
class LanguageChoice {
public:
    static constexpr std::string_view PREF_KEY = "language";
    static constexpr std::string_view SETTING = "language";

    // "English"/"en" or "Chinese"/"zh"/"ch", in any case; none for anything else.
    static std::optional<LanguageCode> Parse(std::string_view text);
    static LanguageCode Initial(const engine::Settings& settings, const engine::PrefStore* prefs, LanguageCode fallback);
    static void Store(engine::PrefStore& prefs, LanguageCode code);
};

} // namespace Vornhal
