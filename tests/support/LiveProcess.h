#pragma once

#include "support/ChildProcess.h"

#include <poll.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// A program that keeps running while the test talks to it line by line on its standard input and
// output (standard error too, when merged). Killed at the end if still running.
class LiveProcess {
public:
    LiveProcess(const std::string& program, const std::vector<std::string>& args, bool mergeStderr = false)
    {
        const Spawned child = Spawn(program, args, mergeStderr);
        mPid = child.pid > 0 ? child.pid : -1;
        mIn = child.in;
        mOut = child.out;
    }
    ~LiveProcess()
    {
        if (mPid > 0) {
            kill(mPid, SIGKILL);
            Wait();
        }
        CloseInput();
        if (mOut >= 0)
            close(mOut);
    }
    LiveProcess(const LiveProcess&) = delete;
    LiveProcess& operator=(const LiveProcess&) = delete;

    bool Started() const { return mPid > 0; }
    pid_t Pid() const { return mPid; }

    void SendLine(const std::string& line) const { WriteAll(mIn, line + "\n"); }
    void CloseInput()
    {
        if (mIn >= 0)
            close(mIn);
        mIn = -1;
    }

    // The next line of output without its end; empty when none came within the time or the output ended.
    std::string ReadLine(std::chrono::milliseconds timeout = std::chrono::seconds(30))
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (true) {
            if (const auto end = mBuffer.find('\n'); end != std::string::npos) {
                std::string line = mBuffer.substr(0, end);
                mBuffer.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count())))
                return {};
        }
    }
    // Everything until the output ends.
    std::string ReadAll()
    {
        while (ReadSome(30000)) {
        }
        return std::exchange(mBuffer, {});
    }

    // Waits for the end; the exit code, or -1 when it was killed by a signal.
    int Wait()
    {
        if (mPid <= 0)
            return -1;
        return testing_support::Wait(std::exchange(mPid, -1));
    }
    void Kill() const
    {
        if (mPid > 0)
            kill(mPid, SIGKILL);
    }

private:
    bool ReadSome(int timeoutMs)
    {
        pollfd p{mOut, POLLIN, 0};
        const int ready = poll(&p, 1, timeoutMs);
        if (ready <= 0)
            return false;
        char buffer[4096];
        const ssize_t n = read(mOut, buffer, sizeof buffer);
        if (n <= 0)
            return n < 0 && errno == EINTR;
        mBuffer.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    pid_t mPid = -1;
    int mIn = -1;
    int mOut = -1;
    std::string mBuffer;
};

} // namespace testing_support
