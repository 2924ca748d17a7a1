#include "server/api/ApiServer.h"

#include "server/api/ApiService.h"
#include "server/api/BoundedTaskQueue.h"

#include <spdlog/spdlog.h>

#include <sys/socket.h>

#include <chrono>
#include <stdexcept>

namespace parkfuse::server {
namespace {

constexpr int kBacklog = 1024;
constexpr size_t kMaxBody = 4096;
constexpr size_t kMaxLoggedPath = 80;

// The path as it may appear in a log line: printable ASCII, cut short.
std::string LoggablePath(std::string_view path)
{
    std::string out;
    for (char c : path.substr(0, kMaxLoggedPath)) {
        out += (c > 0x20 && c < 0x7F) ? c : '?';
    }
    if (path.size() > kMaxLoggedPath) {
        out += "...";
    }
    return out;
}

void Send(httplib::Response& response, const ApiReply& reply)
{
    response.status = reply.status;
    response.set_content(reply.Body(), "application/json");
}

} // namespace

ApiServer::ApiServer(ApiService& service, Options options) : mService(service)
{
    const size_t threads = options.threads > 0 ? options.threads : 1;
    const size_t queueLength = options.queueLength > 0 ? options.queueLength : 1;
    mServer.new_task_queue = [threads, queueLength] { return new BoundedTaskQueue(threads, queueLength); };
    mServer.set_tcp_nodelay(true);
    mServer.set_keep_alive_max_count(1000);
    // Idle keep-alive connections are closed after a second, so that Stop never waits long.
    mServer.set_keep_alive_timeout(1);
    mServer.set_read_timeout(5, 0);
    mServer.set_write_timeout(5, 0);
    mServer.set_payload_max_length(kMaxBody);
    mServer.set_socket_options([this](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        mSocket = sock;
    });
    mServer.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Serve(request, response);
    });
    mServer.set_error_handler([](const httplib::Request& request, httplib::Response& response) {
        // Replies of our own handler are complete and logged already.
        if (response.body.empty()) {
            Send(response, ApiReply::Failure(ApiCode::NotFound, "not served", response.status));
            spdlog::info("{} {} http={}", request.method, LoggablePath(request.path), response.status);
        }
    });
    mServer.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            Send(response, ApiReply::Failure(ApiCode::Internal, "internal error", 500));
        });
}

ApiServer::~ApiServer()
{
    Stop();
}

int ApiServer::Bind(const std::string& host, int port)
{
    const int bound = port == 0 ? mServer.bind_to_any_port(host) : (mServer.bind_to_port(host, port) ? port : -1);
    if (bound <= 0) {
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
    }
    // cpp-httplib listens with a backlog of 5; a burst of connections would be refused.
    ::listen(mSocket, kBacklog);
    return bound;
}

bool ApiServer::Run()
{
    return mServer.listen_after_bind();
}

void ApiServer::Stop()
{
    mServer.stop();
}

void ApiServer::Serve(const httplib::Request& request, httplib::Response& response)
{
    const auto start = std::chrono::steady_clock::now();
    const std::string_view target = request.target;
    const size_t mark = target.find('?');
    const std::string_view path = target.substr(0, mark);
    const std::string_view query = mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1);

    ApiReply reply;
    if (path == "/healthz") {
        reply = mService.Healthy() ? ApiReply::Success({{"status", "ok"}})
                                   : ApiReply::Failure(ApiCode::Internal, "database unavailable", 503);
    } else {
        reply = mService.Handle(path, query);
    }
    Send(response, reply);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    spdlog::info("{} code={} {:.3f}ms", LoggablePath(path), static_cast<int>(reply.code), ms);
}

} // namespace parkfuse::server
