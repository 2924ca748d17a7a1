/*
 * Checks that log lines go to standard error and that the chosen level filters them. Both streams
 * are captured before logging is set up, and the logger is flushed before the captured text is
 * read, so that no line is still waiting in a buffer.
 */
#include "engine/app/Logging.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

// The automation driver owns standard output: a log line there would break its one-line answers.
TEST(LoggingTest, LogsToStandardErrorAtTheChosenLevel)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    SetUpLogging("warn");
    spdlog::info("quiet line");
    spdlog::warn("loud line");
    // A second call replaces the level of the first, and the capital letter does not matter.
    SetUpLogging("Debug");
    spdlog::debug("debug line");
    spdlog::default_logger()->flush();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(err.find("quiet line"), std::string::npos) << err;
    EXPECT_NE(err.find("loud line"), std::string::npos) << err;
    EXPECT_NE(err.find("debug line"), std::string::npos) << err;
}

TEST(LoggingTest, AnUnknownLevelWarnsAndMeansInfo)
{
    testing::internal::CaptureStderr();
    SetUpLogging("chatty");
    // Info passes and debug does not, which pins the fallback level to exactly info.
    spdlog::info("info line");
    spdlog::debug("debug line");
    spdlog::default_logger()->flush();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Unknown log level \"chatty\""), std::string::npos) << err;
    EXPECT_NE(err.find("info line"), std::string::npos) << err;
    EXPECT_EQ(err.find("debug line"), std::string::npos) << err;
}

} // namespace
} // namespace engine
