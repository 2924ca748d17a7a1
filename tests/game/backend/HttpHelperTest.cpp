/*
 * Tests GET, POST and picture download against a stub server on the local machine. A routine runs
 * on a component of the test app while frames are pumped, so a test starts one, pumps until its
 * handle is done and then looks at what the callbacks stored. The fixture sets a 0.3 s request
 * time-out before the first routine starts, and the delays in the slow handlers are chosen around
 * that limit.
 */
#include "support/FramePump.h"
#include "support/GameApp.h"
#include "support/StubHttpServer.h"
#include "support/TempFolder.h"

#include "engine/resources/ResourceStore.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "game/backend/HttpHelper.h"
#include "game/data/Types.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

using namespace Vornhal;
using testing_support::PumpUntil;

namespace {

// Routines need a component to run on; this one adds nothing of its own, and destroying its object
// is how a test ends a routine early.
class Host : public engine::Component {};

// Keeps body and error apart so that a test can tell which callback ran; with both empty, neither
// did.
struct Outcome {
    std::optional<std::string> body;
    std::optional<ResponseError> error;
    bool Any() const { return body || error; }
};

class HttpHelperTest : public ::testing::Test {
protected:
    HttpHelperTest()
    {
        app->Config().Set(HttpHelper::TIMEOUT_SETTING, "0.3");
        host = &app->Objects().CreateObject("Host").AddComponent<Host>();
    }

    // Runs the routine on the host until its one callback came (or 5 s passed).
    Outcome Get(const std::string& url, bool withAction = true)
    {
        Outcome outcome;
        HttpHelper::Action action;
        if (withAction)
            action = [&outcome](const std::string& body) { outcome.body = body; };
        // Both callbacks write to the local outcome through references, so the pumping happens
        // here, before the function returns.
        const auto handle = host->StartRoutine(HttpHelper::RequestGet(
            url, action, [&outcome](const ResponseError& error) { outcome.error = error; }));
        PumpUntil(app.App(), [&handle] { return handle.IsDone(); });
        return outcome;
    }

    game_testing::GameApp app;
    Host* host = nullptr;
};

// Makes a one-colour RGBA picture by saving it as a temporary PNG and reading the file back; the
// bytes are in the return value before the folder goes out of scope.
std::string PngBytes(int width, int height)
{
    testing_support::TempFolder folder;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 40, 40, 255));
    const auto file = folder / "picture.png";
    IMG_SavePNG(surface, file.string().c_str());
    SDL_FreeSurface(surface);
    return testing_support::ReadFile(file);
}

} // namespace

TEST_F(HttpHelperTest, GetHandsOverTheBodyOnlyOnStatus200)
{
    testing_support::StubHttpServer server([](const httplib::Request& request, httplib::Response& response) {
        if (request.path == "/ok")
            response.set_content("hello", "text/plain");
        else if (request.path == "/empty")
            response.status = 204;
        else
            response.status = 500;
    });
    const auto ok = Get(server.Url("/ok?a=1"));
    EXPECT_EQ(ok.body, "hello");
    EXPECT_FALSE(ok.error);

    const auto empty = Get(server.Url("/empty"));
    // 204 is a success status in HTTP, yet the helper takes only 200 as success, so it arrives as
    // an error with code 204.
    EXPECT_FALSE(empty.body);
    ASSERT_TRUE(empty.error);
    EXPECT_EQ(empty.error->errCode, 204);
    EXPECT_FALSE(empty.error->errMsg) << "a status carries no message";

    const auto failed = Get(server.Url("/boom"));
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->errCode, 500);

    EXPECT_FALSE(Get(server.Url("/ok"), false).Any()) << "no action given: no callback on success";
    EXPECT_EQ(server.Targets().front(), "/ok?a=1") << "the URL is sent as given";
}

TEST_F(HttpHelperTest, FailuresAndTimeOutsAreNetworkErrors)
{
    testing_support::StubHttpServer slow([](const httplib::Request&, httplib::Response& response) {
        // 1.5 s is far beyond the 0.3 s limit, and the 1.4 s bound below stays under it, so a
        // routine that waited for this reply would fail the check.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        response.set_content("late", "text/plain");
    });
    const auto started = std::chrono::steady_clock::now();
    const auto late = Get(slow.Url("/slow"));
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_TRUE(late.error);
    EXPECT_EQ(late.error->errCode, static_cast<std::int64_t>(NetErrorCode::NetworkError));
    EXPECT_TRUE(late.error->errMsg && !late.error->errMsg->empty());
    EXPECT_FALSE(late.body);
    EXPECT_LT(waited, 1.4) << "the request_timeout ends it";

    int port = 0;
    {
        // The inner scope closes the server but keeps its port number, which leaves a local port
        // where nothing listens any more.
        testing_support::StubHttpServer gone([](const httplib::Request&, httplib::Response&) {});
        port = gone.Port();
    }
    const auto refused = Get("http://127.0.0.1:" + std::to_string(port) + "/x");
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->errCode, -1);

    const auto scheme = Get("file:///etc/passwd");
    ASSERT_TRUE(scheme.error) << "only web schemes";
    EXPECT_EQ(scheme.error->errCode, -1);
}

TEST_F(HttpHelperTest, PostSendsJsonAndReportsAnErrorStatusWithItsNumber)
{
    testing_support::StubHttpServer server([](const httplib::Request& request, httplib::Response& response) {
        response.status = request.path == "/fail" ? 500 : 200;
        // Echoes the content type and the body, so the reply shows what the client actually sent.
        response.set_content(request.get_header_value("Content-Type") + "|" + request.body, "text/plain");
    });
    HttpHelper::IsDebug = true;
    std::optional<std::string> body;
    std::optional<ResponseError> error;
    auto handle = host->StartRoutine(HttpHelper::RequestPost(
        server.Url("/ok"), R"({"a":1})", [&](const std::string& b) { body = b; }, nullptr));
    PumpUntil(app.App(), [&handle] { return handle.IsDone(); });
    EXPECT_EQ(body, R"(application/json|{"a":1})");
    handle = host->StartRoutine(HttpHelper::RequestPost(
        server.Url("/fail"), "{}", nullptr, [&](const ResponseError& e) { error = e; }));
    PumpUntil(app.App(), [&handle] { return handle.IsDone(); });
    // The flag is static and outlives the test, so it is reset before the ASSERT, which leaves the
    // function on failure.
    HttpHelper::IsDebug = false;
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errCode, 500);
}

TEST_F(HttpHelperTest, ARoutineWhoseHostIsGoneMakesNoCallback)
{
    testing_support::StubHttpServer server([](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        response.set_content("late", "text/plain");
    });
    bool called = false;
    const auto handle = host->StartRoutine(HttpHelper::RequestGet(
        server.Url("/x"), [&](const std::string&) { called = true; }, [&](const ResponseError&) { called = true; }));
    app.Frames(1);
    host->Object().Destroy();
    // The condition never holds, so this pumps for the full 0.4 s, past the server's 100 ms delay,
    // to give a late callback time to show itself.
    PumpUntil(app.App(), std::function<bool()>([] { return false; }), 0.4);
    EXPECT_TRUE(handle.IsDone());
    EXPECT_FALSE(called);
}

TEST_F(HttpHelperTest, ADownloadedPictureBecomesASpriteOverItsWholeSize)
{
    // Declared before the server because the handler holds a reference to it; locals are destroyed
    // in reverse order.
    const std::string png = PngBytes(64, 32);
    testing_support::StubHttpServer server([&png](const httplib::Request& request, httplib::Response& response) {
        if (request.path == "/icon.png")
            response.set_content(png, "image/png");
        else if (request.path == "/text")
            response.set_content("not a picture", "text/plain");
        else
            response.status = 404;
    });
    std::vector<engine::Sprite> sprites;
    for (const char* path : {"/icon.png", "/text", "/missing"}) {
        // No error callback is passed, so a failure shows only as nothing added: /text answers 200
        // but is no picture, and /missing answers 404.
        const auto handle = host->StartRoutine(HttpHelper::DownloadWebTexture(
            server.Url(path), [&](const engine::Sprite& sprite) { sprites.push_back(sprite); }));
        PumpUntil(app.App(), [&handle] { return handle.IsDone(); });
    }
    ASSERT_EQ(sprites.size(), 1u) << "failures make no callback";
    EXPECT_EQ(sprites[0].rect, (engine::Rect{0, 0, 64, 32}));
    EXPECT_EQ(sprites[0].pivot, (engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(sprites[0].key, HttpHelper::SpriteKey(server.Url("/icon.png")));
    EXPECT_NE(app->Resources().SpriteBytes(sprites[0].key), nullptr) << "an image can draw it by its key";
}
