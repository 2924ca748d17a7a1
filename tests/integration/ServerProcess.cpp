/*
 * Starts the server binary as a child process, talks to it through its standard output and
 * signals, and collects its exit status. Spawn does the fork and exec for both uses: Start keeps
 * the child running and reads the port from its first line, while Run reads its output to the end
 * and waits for it. Terminate, Kill and the destructor each wait for the child after signalling
 * it, so no zombie is left behind. An mPid above 0 means there is still a child to end.
 */
#include "ServerProcess.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace parkfuse::test {
namespace {

// The result points into the strings, so they must outlive it unchanged. The closing null is how
// execve finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (auto& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// fork + exec with standard output on a pipe and standard error in a file (or inherited).
pid_t Spawn(std::vector<std::string> args, const std::string& logPath, std::vector<std::string> env, int& outFd)
{
    args.insert(args.begin(), ServerProcess::Binary());
    // Inherited entries go after the caller's, so a lookup that takes the first match, as getenv
    // commonly does, finds the caller's value.
    for (char** entry = environ; *entry != nullptr; ++entry) {
        env.emplace_back(*entry);
    }
    // Built before the fork, because the child of a multithreaded process should not allocate
    // memory before exec.
    auto argv = Pointers(args);
    auto envp = Pointers(env);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return -1;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        if (!logPath.empty()) {
            const int logFd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            dup2(logFd, STDERR_FILENO);
            close(logFd);
        }
        execve(argv[0], argv.data(), envp.data());
        // Reached only when exec failed. _exit skips the exit handlers and buffered output the
        // child copied from the test process.
        _exit(127);
    }
    // While the parent held the write end, reading would never meet the end of the output.
    close(pipeFds[1]);
    outFd = pipeFds[0];
    return pid;
}

// Reads byte by byte so that nothing after the newline is taken; NextLine carries on from there.
std::string ReadLine(int fd)
{
    std::string line;
    char c = 0;
    while (read(fd, &c, 1) == 1 && c != '\n') {
        line += c;
    }
    return line;
}

} // namespace

std::string ServerProcess::Binary()
{
    return std::string(PARKFUSE_BIN_DIR) + "/parkfuse-server";
}

ServerProcess::~ServerProcess()
{
    if (mOut >= 0) {
        close(mOut);
    }
    if (mPid > 0) {
        kill(mPid, SIGKILL);
        waitpid(mPid, nullptr, 0);
    }
}

int ServerProcess::Start(const std::vector<std::string>& args, const std::filesystem::path& log,
    const std::vector<std::string>& env)
{
    // Only the old pipe is released here. mPid is overwritten below, so an earlier child must have
    // been ended with Terminate or Kill first.
    if (mOut >= 0) {
        close(mOut);
        mOut = -1;
    }
    int outFd = -1;
    mPid = Spawn(args, log.string(), env, outFd);
    if (mPid <= 0) {
        return 0;
    }
    // Blocks until the child prints a line or its output ends; one that exits early gives an empty
    // line and so port 0.
    const std::string line = ReadLine(outFd);
    mOut = outFd;
    const size_t colon = line.rfind(':');
    if (line.rfind("listening on http://", 0) != 0 || colon == std::string::npos) {
        return 0;
    }
    return std::atoi(line.c_str() + colon + 1);
}

std::string ServerProcess::NextLine()
{
    return mOut >= 0 ? ReadLine(mOut) : std::string();
}

int ServerProcess::Terminate(int timeoutMs)
{
    if (mPid <= 0) {
        return -1;
    }
    kill(mPid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    // With WNOHANG the call returns 0 while the child still runs, which leaves room to check the
    // deadline every 10 ms.
    while (waitpid(mPid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
            mPid = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    mPid = -1;
    // A child ended by a signal has no exit status and also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ServerProcess::Kill()
{
    if (mPid > 0) {
        kill(mPid, SIGKILL);
        waitpid(mPid, nullptr, 0);
        mPid = -1;
    }
}

std::string ServerProcess::Run(const std::vector<std::string>& args, int* exitCode)
{
    int outFd = -1;
    const pid_t pid = Spawn(args, "", {}, outFd);
    std::string output;
    char buffer[4096];
    ssize_t got = 0;
    // The output is drained before the wait; a child blocked on a full pipe would otherwise never
    // exit.
    while ((got = read(outFd, buffer, sizeof(buffer))) > 0) {
        output.append(buffer, static_cast<size_t>(got));
    }
    close(outFd);
    int status = 0;
    waitpid(pid, &status, 0);
    if (exitCode != nullptr) {
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return output;
}

} // namespace parkfuse::test
