#pragma once

#include <spdlog/sinks/sink.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace parkfuse::server {

// A log sink that collects formatted lines in memory and writes them to a file descriptor
// in large pieces: a background thread writes what has gathered a few milliseconds after
// the first line of a piece arrives, and a line that finds the buffer full writes it out
// itself (so a log that cannot keep up slows its writers instead of losing lines). A line
// costs its formatting, on the logging thread, and a short lock; no thread is woken for it.
// flush() writes at once (the logger calls it for warnings and errors).
class BufferedLogSink : public spdlog::sinks::sink {
public:
    // About 20 ms of lines at the busiest (150,000 requests a second), so that the sink's own
    // thread does the writing.
    static constexpr size_t kCapacity = 256 * 1024;
    static constexpr auto kFlushDelay = std::chrono::milliseconds(5);

    explicit BufferedLogSink(int fd, std::chrono::milliseconds delay = kFlushDelay);
    BufferedLogSink(const BufferedLogSink&) = delete;
    BufferedLogSink& operator=(const BufferedLogSink&) = delete;
    // Writes what is left.
    ~BufferedLogSink() override;

    void log(const spdlog::details::log_msg& message) override;
    void flush() override;
    void set_pattern(const std::string& pattern) override;
    void set_formatter(std::unique_ptr<spdlog::formatter> formatter) override;

private:
    // Formats with a formatter of the calling thread's own: spdlog's formatters cache the
    // time and are not safe to share.
    spdlog::formatter& ThreadFormatter();
    // Writes the gathered lines; with mWriting held, so that pieces keep their order.
    void WriteOut();
    void FlushLoop();

    const int mFd;
    const std::chrono::milliseconds mDelay;

    std::mutex mFormatMutex;
    std::unique_ptr<spdlog::formatter> mFormatter; // the pattern each thread copies
    std::atomic<uint64_t> mGeneration{0};          // changes with every new pattern

    std::mutex mWriting;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::string mBuffer;
    std::string mSpare; // the previous buffer, its memory kept
    bool mFlusherWaiting = false;
    bool mStopping = false;
    std::thread mFlusher;
};

} // namespace parkfuse::server
