/*
 * Formats log lines on the calling thread, gathers them in memory and writes them to a descriptor
 * in larger pieces. A piece goes out after the delay, on flush, at destruction, or when the next
 * line would not fit. mMutex guards the buffer and is not held during a write; mWriting covers a
 * whole write and is taken first, so waiting for it with mMutex held could deadlock.
 */
#include "server/app/BufferedLogSink.h"

#include <spdlog/pattern_formatter.h>

#include <cerrno>

#include <unistd.h>

namespace parkfuse::server {
namespace {

// Unique over all sinks, so that a thread's copy of one sink's pattern is never taken for
// another's, even one made later at the same address.
std::atomic<uint64_t> gNextGeneration{1};

// One write may take only part of the data: if 60 of 100 bytes go, the loop continues with the
// other 40.
void WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return; // nowhere left to report it
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
}

} // namespace

BufferedLogSink::BufferedLogSink(int fd, std::chrono::milliseconds delay)
    : mFd(fd), mDelay(delay), mFormatter(std::make_unique<spdlog::pattern_formatter>()),
      mGeneration(gNextGeneration++)
{
    mBuffer.reserve(kCapacity);
    mSpare.reserve(kCapacity);
    mFlusher = std::thread([this] { FlushLoop(); });
}

// The thread is joined before the last flush, which writes the lines it left.
BufferedLogSink::~BufferedLogSink()
{
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    mFlusher.join();
    flush();
}

void BufferedLogSink::log(const spdlog::details::log_msg& message)
{
    thread_local spdlog::memory_buf_t line;
    line.clear();
    ThreadFormatter().format(message, line);
    bool wake = false;
    {
        std::unique_lock lock(mMutex);
        // A line longer than kCapacity is not split: it goes into an empty buffer, which grows to
        // hold it.
        if (!mBuffer.empty() && mBuffer.size() + line.size() > kCapacity) {
            lock.unlock();
            {
                std::lock_guard writing(mWriting);
                WriteOut();
            }
            lock.lock();
        }
        // Only the first line in an empty buffer has to wake the flusher; later ones find it
        // already woken.
        wake = mBuffer.empty() && mFlusherWaiting;
        mBuffer.append(line.data(), line.size());
    }
    if (wake) {
        mWake.notify_one();
    }
}

void BufferedLogSink::flush()
{
    std::lock_guard writing(mWriting);
    WriteOut();
}

void BufferedLogSink::set_pattern(const std::string& pattern)
{
    set_formatter(std::make_unique<spdlog::pattern_formatter>(pattern));
}

void BufferedLogSink::set_formatter(std::unique_ptr<spdlog::formatter> formatter)
{
    std::lock_guard lock(mFormatMutex);
    mFormatter = std::move(formatter);
    mGeneration = gNextGeneration++;
}

// Each thread formats with its own clone, so formatting needs no lock. The copy is one per thread,
// not per sink, and its first generation, 0, matches no sink, since the counter starts at 1.
spdlog::formatter& BufferedLogSink::ThreadFormatter()
{
    struct Copy {
        uint64_t generation = 0;
        std::unique_ptr<spdlog::formatter> formatter;
    };
    thread_local Copy copy;
    if (copy.generation != mGeneration.load(std::memory_order_acquire)) {
        std::lock_guard lock(mFormatMutex);
        copy.formatter = mFormatter->clone();
        copy.generation = mGeneration;
    }
    return *copy.formatter;
}

// The caller must hold mWriting: it keeps the pieces in order and protects mSpare once mMutex is
// freed. After the swap other threads fill the emptied buffer while this one is written.
void BufferedLogSink::WriteOut()
{
    {
        std::lock_guard lock(mMutex);
        if (mBuffer.empty()) {
            return;
        }
        mSpare.clear();
        std::swap(mBuffer, mSpare);
    }
    WriteAll(mFd, mSpare.data(), mSpare.size());
}

void BufferedLogSink::FlushLoop()
{
    std::unique_lock lock(mMutex);
    for (;;) {
        mFlusherWaiting = true;
        mWake.wait(lock, [this] { return mStopping || !mBuffer.empty(); });
        mFlusherWaiting = false;
        // Lets the piece gather; the destructor writes what is left.
        if (mWake.wait_for(lock, mDelay, [this] { return mStopping; })) {
            return;
        }
        // Freed before mWriting is taken, to keep the lock order.
        lock.unlock();
        {
            std::lock_guard writing(mWriting);
            WriteOut();
        }
        lock.lock();
    }
}

} // namespace parkfuse::server
