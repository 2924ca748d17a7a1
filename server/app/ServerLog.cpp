/*
 * Sets up and tears down spdlog's process-wide default logger, which passes lines through a
 * bounded queue to one background thread that writes them to standard error.
 */
#include "server/app/ServerLog.h"

#include <spdlog/async.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace parkfuse::server {

void ServerLog::Install(const std::string& level)
{
    constexpr size_t kQueuedLines = 8192;
    spdlog::init_thread_pool(kQueuedLines, 1);
    auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    // A full queue makes the request wait rather than drop its line.
    auto logger = std::make_shared<spdlog::async_logger>(
        "parkfuse-server", sink, spdlog::thread_pool(), spdlog::async_overflow_policy::block);
    // The pattern and level calls below apply to loggers already registered, so the default is
    // replaced first.
    spdlog::set_default_logger(logger);
    spdlog::set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
    spdlog::set_level(spdlog::level::from_str(level));
    spdlog::flush_on(spdlog::level::warn);
}

void ServerLog::Shutdown()
{
    spdlog::shutdown();
}

} // namespace parkfuse::server
