/*
 * Drives a real browser for tests by running chromedriver as a child process and sending it
 * WebDriver commands over loopback HTTP. The constructor finds both programs, starts the driver on
 * a free port, waits until it answers and opens a session; the destructor closes the session
 * before it stops the driver. The page methods send their command through Call, which adds the
 * session prefix and unwraps the reply. Start-up failures are kept in mError.
 */
#include "integration/WebDriver.h"

#include <openssl/evp.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace parkfuse::test {
namespace {

// A loopback port free right now.
int FreePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose; getsockname then reads the choice back in network byte order.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), size);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
}

std::string Base64Decode(const std::string& text)
{
    std::string out(text.size() / 4 * 3 + 3, '\0');
    const int size = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (size < 0) {
        return {};
    }
    // The decoder counts each '=' as a zero byte, so those are cut off here: "TQ==" decodes to 3
    // bytes, 2 of them padding, and 1 remains.
    size_t padding = 0;
    for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) {
        ++padding;
    }
    out.resize(static_cast<size_t>(size) - padding);
    return out;
}

} // namespace

// Tries the folders in PATH order, so the first executable match wins.
std::string WebDriver::FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    // After the last colon find gives npos and end becomes the length, so the last folder is still
    // tried: for "a:b" start goes 0, 2, 4 and the loop ends.
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
        start = end + 1;
    }
    return {};
}

WebDriver::WebDriver(const std::filesystem::path& profile)
{
    const std::string driver = FindProgram("chromedriver");
    const std::string browser = FindProgram("chromium");
    if (driver.empty() || browser.empty()) {
        // mClient stays null here, so no page method may be called after this; the destructor
        // finds nothing to undo.
        mError = "chromium and chromedriver must be installed (scripts/install-deps.sh)";
        return;
    }
    const int port = FreePort();
    mDriver = fork();
    if (mDriver == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        const std::string portArg = "--port=" + std::to_string(port);
        execl(driver.c_str(), driver.c_str(), portArg.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and the stdio buffers
        // copied from the parent.
        _exit(127);
    }
    mClient = std::make_unique<httplib::Client>("127.0.0.1", port);
    mClient->set_read_timeout(30, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The driver needs time to open its port, so failed requests are retried every 50 ms up to the
    // deadline. On giving up mDriver stays set, and the destructor still ends the child.
    while (true) {
        const auto status = mClient->Get("/status");
        if (status && status->status == 200) {
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            mError = "chromedriver did not start";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::vector<std::string> args{"--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        "--user-data-dir=" + profile.string(), "--window-size=1280,900"};
    // Chromium refuses to start as root with its sandbox on.
    if (geteuid() == 0) {
        args.emplace_back("--no-sandbox");
    }
    const nlohmann::json capabilities{{"capabilities",
        {{"alwaysMatch", {{"browserName", "chrome"}, {"goog:chromeOptions", {{"binary", browser}, {"args", args}}}}}}}};
    const auto reply = Call("POST", "/session", capabilities);
    // An error reply carries no sessionId, so mSession stays empty and the whole reply goes into
    // the message.
    mSession = reply.value("sessionId", "");
    if (mSession.empty()) {
        mError = "no browser session: " + reply.dump();
    }
}

WebDriver::~WebDriver()
{
    // Must come before the kill: the driver has to be alive to shut the browser down.
    if (!mSession.empty()) {
        Call("DELETE", "/session/" + mSession);
    }
    // mDriver is -1 when no child was started, and kill with -1 would signal every process it may
    // reach. waitpid reaps the child so that no zombie stays.
    if (mDriver > 0) {
        kill(mDriver, SIGTERM);
        waitpid(mDriver, nullptr, 0);
    }
}

// Returns the reply's "value", as an object either way: a plain string or number is wrapped under
// "value" again, and a missing or unreadable reply becomes an empty object.
nlohmann::json WebDriver::Call(const std::string& method, const std::string& path, const nlohmann::json& body)
{
    // With session "abc", "/url" becomes "/session/abc/url"; paths that open or close a session
    // already start with "/session" and go out unchanged.
    const std::string full = mSession.empty() || path.rfind("/session", 0) == 0 ? path : "/session/" + mSession + path;
    httplib::Result result = method == "GET" ? mClient->Get(full)
        : method == "DELETE"                 ? mClient->Delete(full)
                                             : mClient->Post(full, (body.is_null() ? nlohmann::json::object() : body).dump(),
                                                 "application/json");
    if (!result) {
        return nlohmann::json::object();
    }
    // With exceptions off, bad JSON yields a discarded value, which the is_object check turns
    // away.
    auto reply = nlohmann::json::parse(result->body, nullptr, false);
    if (!reply.is_object() || !reply.contains("value")) {
        return nlohmann::json::object();
    }
    // A new session answers with its id beside the capabilities.
    return reply["value"].is_object() ? reply["value"] : nlohmann::json{{"value", reply["value"]}};
}

void WebDriver::Open(const std::string& url)
{
    Call("POST", "/url", {{"url", url}});
}

std::string WebDriver::Url()
{
    return Call("GET", "/url").value("value", "");
}

std::string WebDriver::Find(const std::string& css)
{
    const auto reply = Call("POST", "/element", {{"using", "css selector"}, {"value", css}});
    // The WebDriver standard returns a reference under a fixed key that starts with "element-". An
    // error object has no such key, so it ends in the empty string.
    for (const auto& [key, value] : reply.items()) {
        if (key.rfind("element-", 0) == 0 && value.is_string()) {
            return value.get<std::string>();
        }
    }
    return {};
}

void WebDriver::Type(const std::string& element, const std::string& text)
{
    Call("POST", "/element/" + element + "/value", {{"text", text}});
}

void WebDriver::Click(const std::string& element)
{
    Call("POST", "/element/" + element + "/click");
}

bool WebDriver::AcceptDialog()
{
    // A WebDriver error is an object with an "error" field, which Call passes on unwrapped.
    return !Call("POST", "/alert/accept").contains("error");
}

std::string WebDriver::Text(const std::string& element)
{
    return Call("GET", "/element/" + element + "/text").value("value", "");
}

void WebDriver::Resize(int width, int height)
{
    Call("POST", "/window/rect", {{"width", width}, {"height", height}});
}

bool WebDriver::Screenshot(const std::filesystem::path& file)
{
    const std::string png = Base64Decode(Call("GET", "/screenshot").value("value", ""));
    // The PNG signature alone takes 8 bytes. An error reply decodes to nothing and returns here,
    // before the file is opened or truncated.
    if (png.size() < 8) {
        return false;
    }
    std::ofstream out(file, std::ios::binary);
    out << png;
    return static_cast<bool>(out);
}

} // namespace parkfuse::test
