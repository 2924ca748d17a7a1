// The backend's connection cap under a slowloris attack: the release parkfuse-server (beside
// this program, or PARKFUSE_BENCH_SERVER) with its defaults, real clients beside slow
// connections that trickle one header byte a second and reconnect as soon as they are closed.
// Real clients are wrk (2 threads, 32 keep-alive connections, signed data/query reads) and
// probes that each open a new connection for one /healthz or signed read, one every 90 ms,
// each given 2 s; on the operator's console both ask for the sign-in page, wrk with 6
// connections as a browser would. Every scenario
// against the same load without slow connections.
// PARKFUSE_BENCH_SECONDS changes the length of each run (10).
#include "engine/net/SignedQuery.h"
#include "server/seed/Seed.h"

#include "../tests/support/TempFolder.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace parkfuse;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A connection to the loopback port from a local address; -1 when it failed.
int Connect(int port, const std::string& source, bool nonBlocking)
{
    // Close-on-exec: wrk, started from here, must not inherit (and hold open) the slow ones.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof(from)) != 0
        || (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof(to)) != 0 && errno != EINPROGRESS)) {
        if (fd >= 0) {
            close(fd);
        }
        return -1;
    }
    return fd;
}

// The server binary as a child: its port from the ready line, and with console the
// operator's console's port from the next.
class Server {
public:
    Server(const std::string& binary, const std::filesystem::path& db, const std::vector<std::string>& extra,
        bool console)
    {
        std::vector<std::string> args{binary, "--listen", "127.0.0.1:0", "--db", db.string(), "--log-level", "warn"};
        if (console) {
            args.insert(args.end(), {"--console-listen", "127.0.0.1:0"});
        }
        args.insert(args.end(), extra.begin(), extra.end());
        int out[2];
        if (pipe(out) != 0) {
            return;
        }
        mPid = fork();
        if (mPid == 0) {
            dup2(out[1], STDOUT_FILENO);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDERR_FILENO);
            std::vector<char*> argv;
            for (auto& arg : args) {
                argv.push_back(arg.data());
            }
            argv.push_back(nullptr);
            if (console) {
                setenv("PARKFUSE_CONSOLE_PASSWORD", "bench-console-password", 1);
            }
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        mPort = PortOf(ReadLine(out[0]), "listening on");
        if (console) {
            mConsolePort = PortOf(ReadLine(out[0]), "console on");
        }
        close(out[0]);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    ~Server()
    {
        if (mPid > 0) {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
        }
    }
    int Port() const { return mPort; }
    int ConsolePort() const { return mConsolePort; }

private:
    static std::string ReadLine(int fd)
    {
        std::string line;
        char c = 0;
        while (read(fd, &c, 1) == 1 && c != '\n') {
            line += c;
        }
        return line;
    }
    static int PortOf(const std::string& line, const char* start)
    {
        const size_t colon = line.rfind(':');
        return line.rfind(start, 0) == 0 && colon != std::string::npos ? std::atoi(line.c_str() + colon + 1) : 0;
    }

    pid_t mPid = -1;
    int mPort = 0;
    int mConsolePort = 0;
};

// Slow connections from the given addresses, each sending a request head one byte a second
// that never ends, and reconnecting at once when the server closes it.
class Slowloris {
public:
    Slowloris(int port, int count, int addresses) : mThread([=, this] { Run(port, count, addresses); }) {}
    Slowloris(const Slowloris&) = delete;
    Slowloris& operator=(const Slowloris&) = delete;
    ~Slowloris()
    {
        mStop = true;
        mThread.join();
    }
    int Reconnects() const { return mReconnects; }

private:
    void Run(int port, int count, int addresses)
    {
        struct Slow {
            int fd = -1;
            std::string source;
            size_t sent = 0;
        };
        std::vector<Slow> slow(static_cast<size_t>(count));
        for (size_t i = 0; i < slow.size(); ++i) {
            slow[i].source = "127.0.1." + std::to_string(1 + i % static_cast<size_t>(addresses));
        }
        const std::string head = "GET /healthz HTTP/1.1\r\nHost: x\r\n";
        auto next = Clock::now();
        while (!mStop) {
            for (auto& s : slow) {
                if (s.fd < 0) {
                    s.fd = Connect(port, s.source, true);
                    s.sent = 0;
                    ++mReconnects;
                }
            }
            if (Clock::now() >= next) {
                next += 1s;
                for (auto& s : slow) {
                    // The head's start, then "X-a: b" header fields, a byte a tick.
                    const std::string field = "X-a: b\r\n";
                    const char byte = s.sent < head.size() ? head[s.sent] : field[(s.sent - head.size()) % field.size()];
                    if (s.fd >= 0 && send(s.fd, &byte, 1, MSG_NOSIGNAL) == 1) {
                        ++s.sent;
                    }
                }
            }
            std::vector<pollfd> waiting;
            for (const auto& s : slow) {
                waiting.push_back({s.fd, POLLIN, 0});
            }
            poll(waiting.data(), waiting.size(), 50);
            for (size_t i = 0; i < slow.size(); ++i) {
                if (slow[i].fd >= 0 && (waiting[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                    char buffer[512];
                    if (recv(slow[i].fd, buffer, sizeof buffer, MSG_DONTWAIT) <= 0 || (waiting[i].revents & POLLHUP)) {
                        close(slow[i].fd);
                        slow[i].fd = -1;
                    }
                }
            }
        }
        for (auto& s : slow) {
            if (s.fd >= 0) {
                close(s.fd);
            }
        }
    }

    std::atomic<bool> mStop{false};
    std::atomic<int> mReconnects{0};
    std::thread mThread;
};

std::string Run(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 512> line{};
        while (fgets(line.data(), line.size(), pipe) != nullptr) {
            output += line.data();
        }
        pclose(pipe);
    }
    return output;
}

struct WrkResult {
    std::string rate = "-";
    std::string p99 = "-";
    std::string errors = "none";
};

WrkResult Wrk(int port, const std::string& target, int seconds, int connections)
{
    const std::string output = Run("wrk -t2 -c" + std::to_string(connections) + " -d" + std::to_string(seconds)
        + "s --latency 'http://127.0.0.1:"
        + std::to_string(port) + target + "' 2>&1");
    WrkResult result;
    std::istringstream lines(output);
    std::string line;
    std::string errors;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "99%") {
            words >> result.p99;
        } else if (first == "Requests/sec:") {
            words >> result.rate;
        } else if (first == "Non-2xx" || first == "Socket") {
            errors += (errors.empty() ? "" : "; ") + line.substr(line.find_first_not_of(' '));
        }
    }
    if (!errors.empty()) {
        result.errors = errors;
    }
    return result;
}

struct ProbeResult {
    int answered = 0;
    int sent = 0;
    double p99 = 0;
};

// A new connection for every request, as a client that has just started does.
ProbeResult Probe(int port, const std::vector<std::string>& targets, int seconds)
{
    ProbeResult result;
    std::vector<double> times;
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < until) {
        httplib::Client client("127.0.0.1", port);
        client.set_url_encode(false);
        client.set_connection_timeout(2);
        client.set_read_timeout(2);
        client.set_write_timeout(2);
        const auto start = Clock::now();
        const auto reply = client.Get(targets[static_cast<size_t>(result.sent) % targets.size()].c_str());
        ++result.sent;
        if (reply && reply->status == 200
            && (reply->body.find("\"code\":0") != std::string::npos || reply->body.find("Sign in") != std::string::npos)) {
            ++result.answered;
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        std::this_thread::sleep_until(start + 90ms);
    }
    if (!times.empty()) {
        std::sort(times.begin(), times.end());
        result.p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    }
    return result;
}

std::string ServerBinary()
{
    if (const char* named = std::getenv("PARKFUSE_BENCH_SERVER")) {
        return named;
    }
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "parkfuse-server").string();
}

} // namespace

int main()
{
    if (std::system("command -v wrk >/dev/null 2>&1") != 0) {
        std::puts("wrk not installed (scripts/install-deps.sh installs it): nothing measured");
        return 0;
    }
    const char* length = std::getenv("PARKFUSE_BENCH_SECONDS");
    const int seconds = length != nullptr ? std::max(1, std::atoi(length)) : 10;
    const std::string binary = ServerBinary();
    const auto app = server::Seed::Load(PARKFUSE_SERVER_SEED).apps.front();

    struct Scenario {
        const char* name;
        std::vector<std::string> args;
        int slow;
        int addresses;
        bool console = false; // the operator's console (cap 64) instead of the players' port
    };
    const std::vector<Scenario> scenarios{
        {"defaults, no slow connections", {}, 0, 1},
        {"defaults, 1,000 slow from 1 address", {}, 1000, 1},
        {"defaults, 1,000 slow from 100 addresses", {}, 1000, 100},
        {"--max-connections 200, none slow", {"--max-connections", "200"}, 0, 1},
        {"--max-connections 200, 200 slow from 20 addresses", {"--max-connections", "200"}, 200, 20},
        {"console sign-in page, none slow", {}, 0, 1, true},
        {"console sign-in page, 64 slow from 8 addresses", {}, 64, 8, true},
    };
    std::printf("%s; wrk -t2 -c32 (console -c6) -d%ds signed reads; fresh-connection probes every 90 ms\n\n",
        binary.c_str(), seconds);
    std::printf("%-52s %11s %10s %8s  %s\n", "scenario", "wrk req/s", "wrk p99", "probes", "probe p99, wrk errors");
    for (const auto& scenario : scenarios) {
        testing_support::TempFolder dir;
        Server server(binary, dir.Path() / "server.sqlite3", scenario.args, scenario.console);
        if (server.Port() == 0 || (scenario.console && server.ConsolePort() == 0)) {
            std::printf("%-52s the server did not start\n", scenario.name);
            continue;
        }
        auto sign = [&](const net::QueryParams& params) {
            const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                std::chrono::system_clock::now().time_since_epoch()).count();
            net::QueryParams all{{"timestamp", std::to_string(now)}, {"appKey", app.appKey}, {"version", "1.0.0"}};
            all.insert(all.end(), params.begin(), params.end());
            return net::SignedQuery::Build(all, app.secret);
        };
        httplib::Client client("127.0.0.1", server.Port());
        client.set_url_encode(false);
        const auto registered = client.Get(("/api/extApi/sign/register?" + sign({})).c_str());
        const std::string user = registered
            ? nlohmann::json::parse(registered->body, nullptr, false)["data"].value("userId", "")
            : std::string();
        // A read may be repeated within the time stamp window, so one signed query serves all.
        const std::string read = "/api/extApi/sign/user/data/query?" + sign({{"userId", user}, {"dataKey", app.currency}});

        const int port = scenario.console ? server.ConsolePort() : server.Port();
        const std::vector<std::string> targets =
            scenario.console ? std::vector<std::string>{"/login"} : std::vector<std::string>{"/healthz", read};
        std::unique_ptr<Slowloris> slow;
        if (scenario.slow > 0) {
            slow = std::make_unique<Slowloris>(port, scenario.slow, scenario.addresses);
            std::this_thread::sleep_for(3s); // they fill the cap and are several seconds into their heads
        }
        ProbeResult probes;
        std::thread probing([&] { probes = Probe(port, targets, seconds); });
        // An operator's browser opens a few connections, not 32 (the console allows 16 an address).
        const WrkResult wrk = Wrk(port, targets.back(), seconds, scenario.console ? 6 : 32);
        probing.join();
        std::printf("%-52s %11s %10s %4d/%-3d  %.1f ms, %s%s\n", scenario.name, wrk.rate.c_str(), wrk.p99.c_str(),
            probes.answered, probes.sent, probes.p99, wrk.errors.c_str(),
            slow ? (", " + std::to_string(slow->Reconnects()) + " slow connections made").c_str() : "");
        std::fflush(stdout);
    }
    return 0;
}
