#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include <sys/types.h>

namespace parkfuse::test {

// A headless Chromium driven through chromedriver's WebDriver protocol: the system's own
// browser, a fresh profile, no network of its own beyond the pages it is sent to.
class WebDriver {
public:
    // Starts chromedriver and a browser session; check Error() afterwards.
    explicit WebDriver(const std::filesystem::path& profile);
    WebDriver(const WebDriver&) = delete;
    WebDriver& operator=(const WebDriver&) = delete;
    ~WebDriver();

    // Empty when the browser is up; else what went wrong.
    const std::string& Error() const { return mError; }

    void Open(const std::string& url);
    std::string Url();
    // The first element matching a CSS selector; empty when there is none.
    std::string Find(const std::string& css);
    void Type(const std::string& element, const std::string& text);
    void Click(const std::string& element);
    // Accepts an open confirm box; false when none was open.
    bool AcceptDialog();
    std::string Text(const std::string& element);
    void Resize(int width, int height);
    // Saves a PNG of the viewport.
    bool Screenshot(const std::filesystem::path& file);

    // chromium and chromedriver as found on PATH; empty when missing.
    static std::string FindProgram(const std::string& name);

private:
    nlohmann::json Call(const std::string& method, const std::string& path, const nlohmann::json& body = nullptr);

    pid_t mDriver = -1;
    std::unique_ptr<httplib::Client> mClient;
    std::string mSession;
    std::string mError;
};

} // namespace parkfuse::test
