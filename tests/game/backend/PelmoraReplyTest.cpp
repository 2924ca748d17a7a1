/*
 * Runs the Pelmora client against a stub backend to see how it takes refusals, unreadable bodies,
 * error statuses and a lost reply. Backend points a new app at the stub through its settings, the
 * tests wait by pumping frames, and TargetsOf picks out the requests the server recorded for one
 * path. The last test follows a signed change from SyncData through time-out, resend and
 * confirmation to the balance query that settles it.
 */
#include "support/FramePump.h"
#include "support/GameApp.h"
#include "support/StubHttpServer.h"

#include "game/ads/AdsManager.h"
#include "game/backend/Pelmora.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace Vornhal;
using testing_support::PumpUntil;
using testing_support::StubHttpServer;

namespace {

// The settings go into the parts the app is constructed from, so the server has to exist first;
// the 0.3 s time-out decides which replies count as lost.
engine::ApplicationParts Backend(const StubHttpServer& server)
{
    engine::ApplicationParts parts;
    parts.settings.Set("backend", server.Url());
    parts.settings.Set("request_timeout", "0.3");
    return parts;
}

std::vector<std::string> TargetsOf(const StubHttpServer& server, const std::string& path)
{
    std::vector<std::string> found;
    // rfind with position 0 tests only the start, and the added ? makes the path match whole: a
    // longer path with the same beginning is left out, as is a request without a query.
    for (const auto& target : server.Targets())
        if (target.rfind(path + "?", 0) == 0)
            found.push_back(target);
    return found;
}

} // namespace

TEST(PelmoraReplyTest, RefusalsAndUnreadableRepliesFailWithoutARecord)
{
    StubHttpServer server([](const httplib::Request& request, httplib::Response& response) {
        if (request.path == "/refused")
            response.set_content(R"({"code":7,"msg":"no","data":{"value":5}})", "application/json");
        else if (request.path == "/html")
            response.set_content("<html>busy</html>", "text/html");
        else if (request.path == "/nocode")
            response.set_content(R"({"data":{"value":3,"extra":true}})", "application/json");
        else
            response.status = 404;
    });
    game_testing::GameApp app(Backend(server));
    Pelmora& client = *Pelmora::Instance();
    struct Case {
        const char* path;
        bool success;
        double value;
    };
    // A reply without a code field counts as success and its value 3 is read, while code 7 fails
    // even though that reply carries a value too.
    for (const Case& c : {Case{"/refused", false, 0}, Case{"/html", false, 0}, Case{"/nocode", true, 3}}) {
        SCOPED_TRACE(c.path);
        std::optional<double> value;
        bool failed = false;
        std::optional<ResponseError> record;
        const auto handle = client.requestGet<ReqQuery>(
            c.path, client.BuildRequestData(nullptr, false), [&](const ReqQuery& q) { value = q.value; },
            [&](const std::optional<ResponseError>& error) {
                failed = true;
                record = error;
            });
        ASSERT_TRUE(PumpUntil(app.App(), [handle] { return handle.IsDone(); }));
        EXPECT_EQ(value.has_value(), c.success);
        EXPECT_EQ(failed, !c.success);
        EXPECT_FALSE(record) << "the service's code and message are not passed on";
        if (c.success) {
            EXPECT_DOUBLE_EQ(*value, c.value);
        }
    }
    const auto targets = TargetsOf(server, "/nocode");
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].find("/nocode?timestamp="), 0u);
    EXPECT_NE(targets[0].find("&appKey="), std::string::npos);
    EXPECT_EQ(targets[0].find("userId"), std::string::npos) << "no account yet";
}

TEST(PelmoraReplyTest, TheAdsManagerLoadsWhateverTheAdsListReplyIs)
{
    // The last pass has an empty body, which the handler turns into status 502, so a failed
    // request is covered beside the unreadable, empty-list and refused replies.
    for (const std::string body : {"not json", R"({"code":0,"data":{"AdsList":[]}})", R"({"code":3})", ""}) {
        SCOPED_TRACE(body);
        StubHttpServer server([&body](const httplib::Request& request, httplib::Response& response) {
            if (request.path != "/api/extApi/new/switchAds")
                response.status = 404;
            else if (body.empty())
                response.status = 502;
            else
                response.set_content(body, "application/json");
        });
        game_testing::GameApp app(Backend(server));
        Pelmora& client = *Pelmora::Instance();
        // Find() is checked for null first, since the manager need not exist yet while the list
        // request is still running.
        ASSERT_TRUE(PumpUntil(app.App(), [] { return AdsManager::Find() != nullptr && AdsManager::Find()->isInitialized; }));
        EXPECT_FALSE(client.mAdsConfig) << "the local accounts serve";
        // The manager is reached through a static call; an initialized one left over would end the
        // next pass's wait at once.
        AdsManager::Dispose();
    }
}

TEST(PelmoraReplyTest, AResendAfterALostReplyRepeatsItsSignedQueryAndAReplayCountsAsDelivered)
{
    // Atomic because the server's handler counts on another thread while the test thread reads.
    std::atomic<int> changes{0};
    StubHttpServer server([&changes](const httplib::Request& request, httplib::Response& response) {
        if (request.path == "/api/extApi/sign/user/data/change") {
            // 600 ms is twice the 0.3 s time-out, so the client gives up on a change the server
            // has already counted.
            if (++changes == 1) // the first reply is lost: later than the time-out
                std::this_thread::sleep_for(std::chrono::milliseconds(600));
            response.set_content(changes == 2 ? R"({"code":1104,"msg":"request already served"})" : R"({"code":0})",
                                 "application/json");
        } else if (request.path == "/api/extApi/sign/user/data/query") {
            response.set_content(R"({"code":0,"data":{"value":10}})", "application/json");
        } else {
            response.status = 404;
        }
    });
    game_testing::GameApp app(Backend(server));
    Pelmora& client = *Pelmora::Instance();
    client.SetUserId("u1");
    client.LoginCertify = true;
    client.SyncData(5, "Add_Box_1");
    // The resend is answered with code 1104 and that still empties the queue; the size check of 2
    // below shows that no further attempt was made.
    ASSERT_TRUE(PumpUntil(app.App(), [&] { return client.WaitingChanges() == 0; }));
    auto sent = TargetsOf(server, "/api/extApi/sign/user/data/change");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], sent[1]) << "the resend is the same signed query";
    EXPECT_NE(sent[0].find("&type=increase&seq=1&sign="), std::string::npos) << sent[0];

    client.SyncData(5, "Add_Box_1");
    ASSERT_TRUE(PumpUntil(app.App(), [&] { return client.WaitingChanges() == 0 && changes == 3; }));
    sent = TargetsOf(server, "/api/extApi/sign/user/data/change");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_NE(sent[2].find("&seq=2&"), std::string::npos) << "an equal change is a new change";
    // The queue can be empty before the balance reply is in, so this is waited for as well: the
    // amount becomes the 10 the stub reports, and the confirmed changes no longer count on top of
    // it.
    EXPECT_TRUE(PumpUntil(app.App(), [&] { return client.CurrencyAmount == 10 && client.PendingDiamonds() == 0; }));
}
