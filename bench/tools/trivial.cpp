// A trivial handler served until SIGTERM or SIGINT, a floor for the server's speed benchmark
// (bench/server_speed.sh). Kinds: "httplib" (cpp-httplib 0.11 with its tuning), "front" (the
// server's own front, answered on the network thread, as the server's reads are) and
// "front-worker" (handed to a worker and back, as its writes are). Prints
// "listening on http://127.0.0.1:PORT" when ready.
//   server-bench-trivial KIND [--io-threads N]   (default: the server's own default)
#include "bench/support/TrivialFronts.h"
#include "server/app/ServerOptions.h"
#include "server/app/ServerRunner.h"
#include "server/http/HttpFront.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>


namespace {

using namespace parkfuse;

void WaitForStop(const sigset_t& signals)
{
    int signal = 0;
    sigwait(&signals, &signal);
}

void Ready(int port)
{
    std::printf("listening on http://127.0.0.1:%d\n", port);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: server-bench-trivial httplib|front|front-worker [--io-threads N]\n", stderr);
        return 2;
    }
    const std::string kind = argv[1];
    server::HttpFront::Options options;
    options.ioThreads = server::ServerOptions::DefaultIoThreads();
    if (argc >= 4 && std::strcmp(argv[2], "--io-threads") == 0) {
        options.ioThreads = static_cast<size_t>(std::max(1, std::atoi(argv[3])));
    }
    spdlog::set_level(spdlog::level::off);
    // Before any thread starts, so that only the wait below takes them.
    const sigset_t signals = server::ServerRunner::BlockSignals();

    if (kind == "httplib") {
        bench::HttplibFront front([](std::string_view) { return std::string(bench::kTrivialBody); });
        Ready(front.Port());
        WaitForStop(signals);
        return 0;
    }
    if (kind != "front" && kind != "front-worker") {
        std::fprintf(stderr, "unknown kind %s\n", kind.c_str());
        return 2;
    }
    bench::TrivialHandler handler(kind == "front");
    server::HttpFront front(handler, options);
    const int port = front.Bind("127.0.0.1", 0);
    std::thread serving([&front] { front.Run(); });
    while (!front.IsRunning()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Ready(port);
    WaitForStop(signals);
    front.Stop();
    serving.join();
    return 0;
}
