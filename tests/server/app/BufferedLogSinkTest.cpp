#include "server/app/BufferedLogSink.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <spdlog/logger.h>

#include <chrono>
#include <fcntl.h>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace parkfuse::server::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPattern = "%Y-%m-%d %H:%M:%S.%e %l %v";

// A log file and a logger writing to it through the sink.
class BufferedLogSinkTest : public testing::Test {
protected:
    void SetUp() override
    {
        mPath = (mDir.Path() / "server.log").string();
        mFd = ::open(mPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ASSERT_GE(mFd, 0);
    }
    void TearDown() override { ::close(mFd); }

    std::shared_ptr<spdlog::logger> Logger(std::chrono::milliseconds delay = BufferedLogSink::kFlushDelay)
    {
        auto logger = std::make_shared<spdlog::logger>("test", std::make_shared<BufferedLogSink>(mFd, delay));
        logger->set_pattern(kPattern);
        logger->flush_on(spdlog::level::warn);
        return logger;
    }

    std::string Written() const { return testing_support::ReadFile(mPath); }

    testing_support::TempFolder mDir;
    std::string mPath;
    int mFd = -1;
};

// Lines from many threads at once, far more than the buffer holds: each arrives whole, in
// the order its thread wrote it, none lost, in the service's own line format.
TEST_F(BufferedLogSinkTest, LinesFromManyThreadsArriveWholeAndInOrder)
{
    constexpr int kThreads = 8;
    constexpr int kLines = 4000;
    {
        auto logger = Logger();
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&logger, t] {
                for (int i = 0; i < kLines; ++i) {
                    logger->info("/api/extApi/sign/user/data/query code=0 0.{:03}ms thread={} line={}", i % 1000, t, i);
                }
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
    }
    std::istringstream lines(Written());
    const std::regex shape(
        R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} info /api/extApi/sign/user/data/query code=0 0\.\d{3}ms thread=(\d) line=(\d+))");
    std::map<int, int> next;
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, shape)) << line;
        const int thread = std::stoi(match[1]);
        EXPECT_EQ(std::stoi(match[2]), next[thread]) << "thread " << thread;
        next[thread] = std::stoi(match[2]) + 1;
        ++count;
    }
    EXPECT_EQ(count, kThreads * kLines);
}

// Lines gather in memory: nothing is written per line. A warning writes what has gathered
// and itself at once; lines after it wait for the next piece, which the sink's own thread
// writes after the delay.
TEST_F(BufferedLogSinkTest, WarningsGoOutAtOnceAndTheRestAfterTheDelay)
{
    {
        auto logger = Logger(std::chrono::milliseconds(std::chrono::hours(1)));
        logger->info("first");
        EXPECT_EQ(Written(), "");
        logger->warn("database unavailable");
        const std::string written = Written();
        EXPECT_NE(written.find(" info first\n"), std::string::npos) << written;
        EXPECT_NE(written.find(" warning database unavailable\n"), std::string::npos) << written;
        logger->info("after");
        EXPECT_EQ(Written().find("after"), std::string::npos);
    }
    // The end of the sink writes what is left.
    EXPECT_NE(Written().find(" info after\n"), std::string::npos);

    auto logger = Logger(10ms);
    logger->info("written by the sink's thread");
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    while (Written().find("written by the sink's thread") == std::string::npos
        && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_NE(Written().find(" info written by the sink's thread\n"), std::string::npos);
}

} // namespace
} // namespace parkfuse::server::test
