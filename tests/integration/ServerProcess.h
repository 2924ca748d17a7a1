#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

namespace parkfuse::test {

// The real bin/parkfuse-server as a child process: its ready line read from standard
// output, its log written to a file.
class ServerProcess {
public:
    ServerProcess() = default;
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    // Kills a server still running.
    ~ServerProcess();

    // Starts the server with these arguments and extra environment entries ("NAME=VALUE");
    // returns the port it listens on, or 0 when it did not come up.
    int Start(const std::vector<std::string>& args, const std::filesystem::path& log,
        const std::vector<std::string>& env = {});
    // Sends SIGTERM and waits; the exit status, or -1 when it had to be killed.
    int Terminate(int timeoutMs = 10000);
    // Sends SIGKILL (nothing gets a chance to finish) and waits for the end.
    void Kill();

    // The next line the server printed after its ready line (e.g. the console's address);
    // empty once its output has ended.
    std::string NextLine();
    // Runs the binary to the end (an admin command); its standard output and exit code.
    static std::string Run(const std::vector<std::string>& args, int* exitCode = nullptr);
    static std::string Binary();
    pid_t Pid() const { return mPid; }

private:
    pid_t mPid = -1;
    int mOut = -1;
};

} // namespace parkfuse::test
