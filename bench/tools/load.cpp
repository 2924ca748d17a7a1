// A closed-loop HTTP load client for the server's speed benchmark (bench/server_speed.sh), as
// wrk is, but able to sign: each connection sends its next request as soon as the last is
// answered. --write sends signed balance changes (spendings of one diamond, "Cost_Car_1", which
// the earning rules let through), each with a fresh time stamp, idempotency key and signature
// (wrk can repeat one query only), from an account of its own per connection, registered and
// credited first on its port; --target sends one request-target throughout. Connections are
// shared out over the ports in turn. Prints one line:
//   requests/s R p50 MS p99 MS errors N
// (errors: no reply, a status other than 200 or a code other than 0). --print PATH registers an
// account on the first port and prints a signed request-target of PATH for it (with the
// application's currency as dataKey), for wrk or --target.
//   server-bench-load --ports P[,P...] (--write | --target T | --print PATH) [--connections 64]
//                     [--threads 4] [--seconds 10] [--seed FILE]
#include "engine/net/IdempotencyKey.h"
#include "engine/net/SignedQuery.h"
#include "server/seed/Seed.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace parkfuse;
namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

constexpr const char* kChange = "/api/extApi/sign/user/data/change";
constexpr const char* kRegister = "/api/extApi/sign/register";

struct Settings {
    std::vector<int> ports;
    bool write = false;
    std::string print; // a path to sign and print
    std::string target;
    int connections = 64;
    int threads = 4;
    int seconds = 10;
    std::string seed = PARKFUSE_SERVER_SEED;
};

int64_t UnixNow()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string Signed(const server::AppInfo& app, net::QueryParams params)
{
    net::QueryParams all{{"timestamp", std::to_string(UnixNow())}, {"appKey", app.appKey}, {"version", "1.0.0"}};
    all.insert(all.end(), params.begin(), params.end());
    return net::SignedQuery::Build(all, app.secret);
}

// The reply's data; an empty object when there was none.
nlohmann::json Data(httplib::Client& client, const std::string& target)
{
    const auto reply = client.Get(target);
    if (reply && reply->status == 200) {
        const auto body = nlohmann::json::parse(reply->body, nullptr, false);
        if (body.is_object() && body.contains("data") && body["data"].is_object()) {
            return body["data"];
        }
    }
    return nlohmann::json::object();
}

// A new account on the server at port, credited once with enough for every spending the
// writes make; a made-up id where the port serves no accounts (a trivial handler).
std::string Register(int port, const server::AppInfo& app, bool credit)
{
    httplib::Client client("127.0.0.1", port);
    client.set_url_encode(false);
    const std::string user = Data(client, std::string(kRegister) + "?" + Signed(app, {})).value("userId", "");
    if (user.empty()) {
        return std::string(32, '0');
    }
    if (credit) {
        Data(client, std::string(kChange) + "?"
                + Signed(app, {{"userId", user}, {"dataKey", app.currency}, {"value", "1000000"}, {"source", "bench"},
                    {"type", "increase"}}));
    }
    return user;
}

// What one thread measured.
struct Tally {
    std::vector<uint32_t> micros; // of each request answered before the end
    int64_t errors = 0;
};

// One keep-alive connection, sending its next request as soon as the last is answered.
class Client : public std::enable_shared_from_this<Client> {
public:
    Client(asio::io_context& io, int port, std::string target, const server::AppInfo* app, std::string user,
        Tally& tally, Clock::time_point end)
        : mSocket(io), mRetry(io), mEndpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)),
          mTarget(std::move(target)), mApp(app), mUser(std::move(user)), mInstall(net::IdempotencyKey::NewInstallId()),
          mTally(tally), mEnd(end)
    {
        mRequest.version(11);
        mRequest.method(http::verb::get);
        mRequest.set(http::field::host, "127.0.0.1");
    }

    void Start() { Connect(); }

private:
    std::string NextTarget()
    {
        if (mApp == nullptr) {
            return mTarget;
        }
        return std::string(kChange) + "?"
            + Signed(*mApp, {{"userId", mUser}, {"dataKey", mApp->currency}, {"value", "1"}, {"source", "Cost_Car_1"},
                {"type", "decrease"}, {std::string(net::IdempotencyKey::kParam), net::IdempotencyKey::Make(mInstall, ++mSequence)}});
    }

    void Connect()
    {
        if (Clock::now() >= mEnd) {
            return;
        }
        boost::system::error_code ignored;
        mSocket.close(ignored);
        mSocket.async_connect(mEndpoint, [self = shared_from_this()](boost::system::error_code error) {
            if (error) {
                ++self->mTally.errors;
                self->RetrySoon();
                return;
            }
            self->mSocket.set_option(tcp::no_delay(true));
            self->Send();
        });
    }

    void RetrySoon()
    {
        mRetry.expires_after(std::chrono::milliseconds(10));
        mRetry.async_wait([self = shared_from_this()](boost::system::error_code) { self->Connect(); });
    }

    void Send()
    {
        if (Clock::now() >= mEnd) {
            return;
        }
        mRequest.target(NextTarget());
        mSent = Clock::now();
        http::async_write(mSocket, mRequest, [self = shared_from_this()](boost::system::error_code error, size_t) {
            if (error) {
                ++self->mTally.errors;
                self->Connect();
                return;
            }
            self->Receive();
        });
    }

    void Receive()
    {
        mParser.emplace();
        // A whole catalogue may be megabytes. (Not boost::none: Boost 1.74 compares a
        // Content-Length against an empty limit as larger.)
        mParser->body_limit(std::uint64_t{1} << 30);
        http::async_read(mSocket, mBuffer, *mParser, [self = shared_from_this()](boost::system::error_code error, size_t) {
            const auto now = Clock::now();
            if (error) {
                ++self->mTally.errors;
                self->Connect();
                return;
            }
            const auto& response = self->mParser->get();
            if (now <= self->mEnd) {
                const bool ok
                    = response.result() == http::status::ok && response.body().rfind("{\"code\":0,", 0) == 0;
                if (ok) {
                    self->mTally.micros.push_back(static_cast<uint32_t>(
                        std::chrono::duration_cast<std::chrono::microseconds>(now - self->mSent).count()));
                } else {
                    ++self->mTally.errors;
                }
            }
            if (!response.keep_alive()) {
                self->Connect();
                return;
            }
            self->Send();
        });
    }

    tcp::socket mSocket;
    asio::steady_timer mRetry;
    tcp::endpoint mEndpoint;
    std::string mTarget;
    const server::AppInfo* mApp; // signs writes; null: the fixed target
    std::string mUser;
    std::string mInstall;
    int64_t mSequence = 0;
    Tally& mTally;
    Clock::time_point mEnd;
    Clock::time_point mSent{};
    boost::beast::flat_buffer mBuffer;
    http::request<http::empty_body> mRequest;
    std::optional<http::response_parser<http::string_body>> mParser;
};

bool Parse(int argc, char** argv, Settings& settings)
{
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--write") {
            settings.write = true;
            continue;
        }
        if (i + 1 >= argc) {
            return false;
        }
        const std::string value = argv[++i];
        if (flag == "--ports") {
            std::istringstream list(value);
            std::string port;
            while (std::getline(list, port, ',')) {
                settings.ports.push_back(std::atoi(port.c_str()));
            }
        } else if (flag == "--target") {
            settings.target = value;
        } else if (flag == "--print") {
            settings.print = value;
        } else if (flag == "--connections") {
            settings.connections = std::max(1, std::atoi(value.c_str()));
        } else if (flag == "--threads") {
            settings.threads = std::max(1, std::atoi(value.c_str()));
        } else if (flag == "--seconds") {
            settings.seconds = std::max(1, std::atoi(value.c_str()));
        } else if (flag == "--seed") {
            settings.seed = value;
        } else {
            return false;
        }
    }
    return !settings.ports.empty() && (settings.write || !settings.print.empty() || !settings.target.empty());
}

} // namespace

int main(int argc, char** argv)
{
    Settings settings;
    if (!Parse(argc, argv, settings)) {
        std::fputs("usage: server-bench-load --ports P[,P...] (--write | --target T | --print PATH) [--connections N]"
                   " [--threads N] [--seconds S] [--seed FILE]\n",
            stderr);
        return 2;
    }
    const server::AppInfo app = server::Seed::Load(settings.seed).apps.front();
    if (!settings.print.empty()) {
        const std::string user = Register(settings.ports.front(), app, false);
        std::printf("%s?%s\n", settings.print.c_str(), Signed(app, {{"userId", user}, {"dataKey", app.currency}}).c_str());
        return 0;
    }
    std::vector<std::string> users;
    if (settings.write) {
        for (int i = 0; i < settings.connections; ++i) {
            users.push_back(Register(settings.ports[static_cast<size_t>(i) % settings.ports.size()], app, true));
        }
    }

    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(settings.seconds);
    std::vector<std::unique_ptr<asio::io_context>> contexts;
    std::vector<Tally> tallies(static_cast<size_t>(settings.threads));
    for (int t = 0; t < settings.threads; ++t) {
        contexts.push_back(std::make_unique<asio::io_context>(1));
    }
    for (int i = 0; i < settings.connections; ++i) {
        const size_t thread = static_cast<size_t>(i % settings.threads);
        const int port = settings.ports[static_cast<size_t>(i) % settings.ports.size()];
        std::make_shared<Client>(*contexts[thread], port, settings.target, settings.write ? &app : nullptr,
            settings.write ? users[static_cast<size_t>(i)] : std::string(), tallies[thread], end)
            ->Start();
    }
    std::vector<std::thread> threads;
    for (auto& context : contexts) {
        threads.emplace_back([&context] { context->run(); });
    }
    for (auto& thread : threads) {
        thread.join();
    }

    std::vector<uint32_t> micros;
    int64_t errors = 0;
    for (const auto& tally : tallies) {
        micros.insert(micros.end(), tally.micros.begin(), tally.micros.end());
        errors += tally.errors;
    }
    auto percentile = [&micros](double share) {
        if (micros.empty()) {
            return 0.0;
        }
        const auto at = micros.begin() + static_cast<std::ptrdiff_t>(share * static_cast<double>(micros.size() - 1));
        std::nth_element(micros.begin(), at, micros.end());
        return *at / 1000.0;
    };
    const double p50 = percentile(0.50);
    const double p99 = percentile(0.99);
    std::printf("requests/s %.1f p50 %.3f p99 %.3f errors %lld\n",
        static_cast<double>(micros.size()) / settings.seconds, p50, p99, static_cast<long long>(errors));
    return 0;
}
