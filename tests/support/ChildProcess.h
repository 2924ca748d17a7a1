#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

extern char** environ;

namespace testing_support {

struct ProcessResult {
    int exitCode = -1;  // -1 when it could not start or did not exit normally
    std::string out;    // standard output; standard error goes to the test's own
};

// A started program with a pipe to its standard input and one from its standard output (which
// carries its standard error too when `mergeStderr`; else that goes to the test's own).
struct Spawned {
    pid_t pid = 0;
    int in = -1;
    int out = -1;
};

inline Spawned Spawn(const std::string& program, const std::vector<std::string>& args, bool mergeStderr = false)
{
    Spawned child;
    int in[2];
    int out[2];
    if (pipe(in) != 0)
        return child;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return child;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    if (mergeStderr)
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&child.pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    if (spawned != 0) {
        close(in[1]);
        close(out[0]);
        child.pid = 0;
        return child;
    }
    child.in = in[1];
    child.out = out[0];
    return child;
}

inline void WriteAll(int fd, const std::string& input)
{
    // Small inputs fit the pipe; the program answers line by line as it reads.
    std::size_t written = 0;
    while (written < input.size()) {
        const ssize_t n = write(fd, input.data() + written, input.size() - written);
        if (n <= 0 && errno != EINTR)
            break;
        if (n > 0)
            written += static_cast<std::size_t>(n);
    }
}

// Reads standard output until it ends, or until it holds `lines` lines (0: no limit).
inline void ReadOut(int fd, std::string& out, std::size_t lines = 0)
{
    char buffer[4096];
    while (lines == 0 || static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n')) < lines) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0)
            out.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
}

inline int Wait(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs `program` with `args`, feeds it `input` on standard input, then closes it, and collects
// standard output (and standard error with `mergeStderr`) until the program exits.
inline ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                                const std::string& input, bool mergeStderr = false)
{
    ProcessResult result;
    const Spawned child = Spawn(program, args, mergeStderr);
    if (child.pid == 0)
        return result;
    WriteAll(child.in, input);
    close(child.in);
    ReadOut(child.out, result.out);
    close(child.out);
    result.exitCode = Wait(child.pid);
    return result;
}

// Like RunProcess, but kills the program (SIGKILL, no chance to clean up) as soon as it has
// answered `lines` lines; standard input stays open until then. exitCode is -1 for a kill.
inline ProcessResult RunProcessKilledAfter(const std::string& program, const std::vector<std::string>& args,
                                           const std::string& input, std::size_t lines)
{
    ProcessResult result;
    const Spawned child = Spawn(program, args);
    if (child.pid == 0)
        return result;
    WriteAll(child.in, input);
    ReadOut(child.out, result.out, lines);
    kill(child.pid, SIGKILL);
    close(child.in);
    close(child.out);
    result.exitCode = Wait(child.pid);
    return result;
}

} // namespace testing_support
