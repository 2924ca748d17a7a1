#pragma once

#include "support/ChildProcess.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace testing_support {

// The real game headless, spoken to one driver line at a time, so that a test can read each
// answer before it decides the next line. Quits (or, failing that, is killed) when it goes.
class DriverSession {
public:
    DriverSession(const std::string& program, const std::vector<std::string>& args) : mChild(Spawn(program, args)) {}
    ~DriverSession() { Quit(); }
    DriverSession(const DriverSession&) = delete;
    DriverSession& operator=(const DriverSession&) = delete;

    bool Started() const { return mChild.pid != 0; }

    // Sends one command and returns its answer (a discarded value when the game said nothing).
    nlohmann::json Send(const nlohmann::json& command)
    {
        if (!Started() || mClosed)
            return nlohmann::json(nlohmann::json::value_t::discarded);
        WriteAll(mChild.in, command.dump() + "\n");
        while (mBuffer.find('\n') == std::string::npos) {
            char chunk[4096];
            const ssize_t n = read(mChild.out, chunk, sizeof chunk);
            if (n > 0)
                mBuffer.append(chunk, static_cast<std::size_t>(n));
            else if (n == 0 || errno != EINTR)
                return nlohmann::json(nlohmann::json::value_t::discarded);
        }
        const auto end = mBuffer.find('\n');
        const std::string line = mBuffer.substr(0, end);
        mBuffer.erase(0, end + 1);
        return nlohmann::json::parse(line, nullptr, false);
    }

    // The quit sequence; the program's exit code (-1 when it had to be killed or never ran).
    int Quit()
    {
        if (!Started() || mClosed)
            return mExitCode;
        mClosed = true;
        WriteAll(mChild.in, "{\"cmd\":\"quit\"}\n");
        close(mChild.in);
        std::string rest;
        ReadOut(mChild.out, rest);
        close(mChild.out);
        mExitCode = Wait(mChild.pid);
        return mExitCode;
    }

private:
    Spawned mChild;
    std::string mBuffer;
    bool mClosed = false;
    int mExitCode = -1;
};

} // namespace testing_support
