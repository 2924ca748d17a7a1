/*
 * Makes a buffered logger on standard error spdlog's default one, and at the end flushes and drops
 * it.
 */
#include "server/app/ServerLog.h"

#include "server/app/BufferedLogSink.h"

#include <spdlog/spdlog.h>

#include <unistd.h>

namespace parkfuse::server {

void ServerLog::Install(const std::string& level)
{
    auto sink = std::make_shared<BufferedLogSink>(STDERR_FILENO);
    // Set before the calls below, which act on the loggers spdlog already knows.
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("parkfuse-server", std::move(sink)));
    spdlog::set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
    spdlog::set_level(spdlog::level::from_str(level));
    spdlog::flush_on(spdlog::level::warn);
}

void ServerLog::Shutdown()
{
    spdlog::default_logger()->flush();
    spdlog::shutdown();
}

} // namespace parkfuse::server
