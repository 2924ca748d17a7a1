#include "engine/app/Logging.h"

#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

namespace engine {

namespace {

std::optional<spdlog::level::level_enum> LevelNamed(std::string_view name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "warning")
        lower = "warn";
    if (lower == "critical" || lower == "fatal")
        return spdlog::level::critical;
    // spdlog's own from_str answers "off" for names it does not know, so look the name up here.
    for (int i = spdlog::level::trace; i <= spdlog::level::off; ++i) {
        const auto level = static_cast<spdlog::level::level_enum>(i);
        const auto view = spdlog::level::to_string_view(level);
        if (lower == std::string_view(view.data(), view.size()))
            return level;
    }
    return std::nullopt;
}

} // namespace

void SetUpLogging(std::string_view level)
{
    static constexpr const char* kLoggerName = "parkfuse";
    auto logger = spdlog::get(kLoggerName);
    if (!logger) {
        logger = spdlog::stderr_color_mt(kLoggerName);
        logger->set_pattern("%H:%M:%S.%e %^%-5l%$ %v");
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
