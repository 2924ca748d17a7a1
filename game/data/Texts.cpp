/*
 * Looks up player-facing text by key and fills its placeholders, falling back from the translation
 * to the key.
 */
#include "game/data/Texts.h"

#include "game/data/LanguageData.h"

#include <spdlog/spdlog.h>

namespace Vornhal {

std::string Tr(std::string_view key)
{
    return LanguageData::Instance().GetText(std::string(key));
}

std::string TrFormatArgs(std::string_view key, fmt::format_args args)
{
    const std::string text = Tr(key);
    try {
        return fmt::vformat(text, args);
    } catch (const fmt::format_error& error) {
        spdlog::warn("The text \"{}\" for \"{}\" is not a valid format ({}); showing the key's", text, key, error.what());
    }
    // The key serves as a format text too; if it is invalid as well, it is returned unfilled.
    try {
        return fmt::vformat(key, args);
    } catch (const fmt::format_error&) {
        return std::string(key);
    }
}

} // namespace Vornhal
