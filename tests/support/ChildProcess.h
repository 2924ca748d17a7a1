#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

extern char** environ;

namespace testing_support {

struct ProcessResult {
    int exitCode = -1;  // -1 when it could not start or did not exit normally
    std::string out;    // standard output; standard error goes to the test's own
};

// A started child: its pid and the parent's ends of its standard input and output pipes.
struct PipedChild {
    pid_t pid = -1; // -1 when it could not start; then both ends are closed
    int in = -1;
    int out = -1;
};

// Starts `program` with `args`, its standard input and output on pipes (standard error too when
// `mergeStderr`, else the test's own).
inline PipedChild SpawnPiped(const std::string& program, const std::vector<std::string>& args, bool mergeStderr = false)
{
    PipedChild child;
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
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    if (spawned != 0) {
        close(in[1]);
        close(out[0]);
        return child;
    }
    return {pid, in[1], out[0]};
}

// Runs `program` with `args`, feeds it `input` on standard input, then closes it, and collects
// standard output until the program exits.
inline ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                                const std::string& input)
{
    ProcessResult result;
    const PipedChild child = SpawnPiped(program, args);
    if (child.pid < 0)
        return result;
    // Small inputs fit the pipe; the program answers line by line as it reads.
    std::size_t written = 0;
    while (written < input.size()) {
        const ssize_t n = write(child.in, input.data() + written, input.size() - written);
        if (n <= 0 && errno != EINTR)
            break;
        if (n > 0)
            written += static_cast<std::size_t>(n);
    }
    close(child.in);
    char buffer[4096];
    while (true) {
        const ssize_t n = read(child.out, buffer, sizeof buffer);
        if (n > 0)
            result.out.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(child.out);
    int status = 0;
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace testing_support
