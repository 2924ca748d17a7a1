#include "engine/app/Logging.h"

#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <utility>

namespace engine {

namespace {

std::optional<spdlog::level::level_enum> LevelNamed(std::string_view name)
{
    // spdlog's own from_str knows "warning", not "warn", and answers "off" for names it does not know.
    static constexpr std::pair<std::string_view, spdlog::level::level_enum> kLevels[] = {
        {"trace", spdlog::level::trace}, {"debug", spdlog::level::debug},       {"info", spdlog::level::info},
        {"warn", spdlog::level::warn},   {"warning", spdlog::level::warn},      {"error", spdlog::level::err},
        {"err", spdlog::level::err},     {"critical", spdlog::level::critical}, {"off", spdlog::level::off},
    };
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto& [levelName, level] : kLevels)
        if (lower == levelName)
            return level;
    return std::nullopt;
}

} // namespace

void SetUpLogging(std::string_view level)
{
    static constexpr const char* kLoggerName = "parkfuse";
    auto logger = spdlog::get(kLoggerName);
    if (!logger) {
        logger = spdlog::stderr_color_mt(kLoggerName);
        logger->set_pattern("%H:%M:%S.%e %^%-7l%$ %v");
        spdlog::set_default_logger(logger);
    }
    const auto parsed = level.empty() ? std::optional(spdlog::level::info) : LevelNamed(level);
    logger->set_level(parsed.value_or(spdlog::level::info));
    logger->flush_on(spdlog::level::warn);
    if (!parsed)
        logger->warn("Unknown log level \"{}\"; using info (trace, debug, info, warn, error, critical, off).",
                     std::string(level));
}

} // namespace engine
