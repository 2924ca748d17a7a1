/*
 * Runs the Pelmora client against a local HTTP stub and checks how replies, lost replies and
 * refusals become callbacks, resends and balances. In each test the stub's handler chooses the
 * answer, often by counting requests, while the test pumps frames until a condition holds and then
 * reads back the request targets the stub recorded. The handler runs on a server thread, so the
 * counters it shares with the test are atomic. Server and counters are declared before the app and
 * therefore outlive it.
 */
#include "support/FramePump.h"
#include "support/GameApp.h"
#include "support/StubHttpServer.h"

#include "game/ads/AdsManager.h"
#include "engine/app/WallClock.h"
#include "game/backend/Pelmora.h"
#include "game/backend/PendingWithdrawal.h"
#include "game/persistence/LocalCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace Vornhal;
using testing_support::PumpUntil;
using testing_support::StubHttpServer;

namespace {

// Points the app at the stub with a time-out of 0.3 s. Handlers that sleep 600 ms rely on this:
// their reply comes too late and counts as lost, though the request has arrived.
engine::ApplicationParts Backend(const StubHttpServer& server)
{
    engine::ApplicationParts parts;
    parts.settings.Set("backend", server.Url());
    parts.settings.Set("request_timeout", "0.3");
    return parts;
}

// Adds a wall clock the test can step, so minutes can pass between two sends without any waiting.
engine::ApplicationParts BackendWithClock(const StubHttpServer& server)
{
    engine::ApplicationParts parts = Backend(server);
    parts.wallClock = std::make_unique<engine::FakeWallClock>(std::chrono::system_clock::now());
    return parts;
}

// The client of `app`, logged in as "u1".
Pelmora& LoggedIn()
{
    Pelmora& client = *Pelmora::Instance();
    // The login state is set by hand, so the stub needs no answer for a login.
    client.SetUserId("u1");
    client.LoginCertify = true;
    return client;
}

void Answer(httplib::Response& response, const std::string& body)
{
    response.set_content(body, "application/json");
}

// The value of `key` in a request target's query, still escaped.
std::string ParamOf(const std::string& target, const std::string& key)
{
    // The leading "&" keeps a longer name that merely ends in `key` from matching, but it also
    // means the first parameter after "?" is not found. In "/p?a=1&k=xy&z=2" with key "k", the
    // match is at 6, the value begins at 6 + 1 + 2 = 9 and the next "&" is at 11, giving "xy". For
    // the last parameter find() returns npos, and substr() stops at the end of the text.
    const auto at = target.find("&" + key + "=");
    if (at == std::string::npos)
        return {};
    const auto begin = at + key.size() + 2;
    return target.substr(begin, target.find('&', begin) - begin);
}

std::vector<std::string> TargetsOf(const StubHttpServer& server, const std::string& path)
{
    std::vector<std::string> found;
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
    for (const Case& c : {Case{"/refused", false, 0}, Case{"/html", false, 0}, Case{"/nocode", true, 3}}) {
        SCOPED_TRACE(c.path);
        std::optional<double> value;
        bool failed = false;
        std::optional<ResponseError> record;
        // The callbacks hold references to variables of this loop pass, so the request must be
        // finished before the pass ends; the pump below waits for that.
        const auto handle = client.requestGet<ReqQuery>(
            c.path, client.BuildRequestData(nullptr, false), [&](const ReqQuery& q) { value = q.value; },
            [&](const std::optional<ResponseError>& error) {
                failed = true;
                record = error;
            });
        ASSERT_TRUE(PumpUntil(app.App(), [handle] { return handle.IsDone(); }));
        // Exactly one of the two callbacks must have run: the success one with the value, or the
        // failure one with an empty record.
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
    // Four ways for the ads list to be of no use: no JSON, an empty list, a refusal and, for the
    // empty body, status 502 from the handler below.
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
        // The manager is not created by the test but appears while frames are pumped, so Find()
        // has to be checked for null first.
        ASSERT_TRUE(PumpUntil(app.App(), [] { return AdsManager::Find() != nullptr && AdsManager::Find()->isInitialized; }));
        EXPECT_FALSE(client.mAdsConfig) << "the local accounts serve";
        // Without this the next pass could find the manager already initialized and would prove
        // nothing about its own reply.
        AdsManager::Dispose();
    }
}

TEST(PelmoraReplyTest, AResendAfterALostReplyRepeatsItsSignedQueryAndAReplayCountsAsDelivered)
{
    std::atomic<int> changes{0};
    StubHttpServer server([&changes](const httplib::Request& request, httplib::Response& response) {
        if (request.path == "/api/extApi/sign/user/data/change") {
            // The service has taken the first request, yet the client sees only a time-out. The
            // resend then gets 1104, which must count as delivered, or the change would be waiting
            // forever.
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
    Pelmora& client = LoggedIn();
    client.SyncData(5, "Add_Box_1");
    ASSERT_TRUE(PumpUntil(app.App(), [&] { return client.WaitingChanges() == 0; }));
    auto sent = TargetsOf(server, "/api/extApi/sign/user/data/change");
    ASSERT_EQ(sent.size(), 2u);
    // The whole target is compared, so the time stamp and the signature must be repeated along
    // with the key.
    EXPECT_EQ(sent[0], sent[1]) << "the resend is the same signed query";
    EXPECT_NE(sent[0].find("&type=increase&idempotencyKey="), std::string::npos) << sent[0];
    // The key ends in the change's sequence number, and the signature follows it as the next
    // parameter.
    EXPECT_NE(sent[0].find("-1&sign="), std::string::npos) << sent[0];

    client.SyncData(5, "Add_Box_1");
    ASSERT_TRUE(PumpUntil(app.App(), [&] { return client.WaitingChanges() == 0 && changes == 3; }));
    sent = TargetsOf(server, "/api/extApi/sign/user/data/change");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_NE(sent[2].find("-2&sign="), std::string::npos) << "an equal change is a new change";
    // The diamonds stay pending after the confirmation until a later balance query is answered,
    // hence another pump and not a direct check.
    EXPECT_TRUE(PumpUntil(app.App(), [&] { return client.CurrencyAmount == 10 && client.PendingDiamonds() == 0; }));
}

// However the first send went, and whatever the clock did before the resend, the change goes
// again under its key; the signed query is repeated while the service still takes its stamp.
TEST(PelmoraReplyTest, AChangeGoesAgainUnderItsKeyStampedAsTheClockRequires)
{
    // One way for the first send to go wrong, and what the resend must look like.
    struct Case {
        const char* what;
        bool stale;        // the first send is refused for its time stamp (else its reply is lost)
        double clockStep;  // seconds the device clock moves after the first send
        bool sameQuery;
    };
    // A resend at once, or after a step back of 30 s, repeats the query; a step of 250 s either
    // way needs a new stamp. Where between these the limit lies is not tested.
    const Case cases[] = {
        {"reply lost, sent again at once", false, 0, true},
        {"reply lost, then 250 s pass", false, 250, false},
        {"reply lost, then the clock steps back 30 s", false, -30, true},
        {"reply lost, then the clock steps back 250 s", false, -250, false},
        {"refused as stale", true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::atomic<int> changes{0};
        std::atomic<long long> serviceClock{0};
        StubHttpServer server([&](const httplib::Request& request, httplib::Response& response) {
            if (request.path == "/api/extApi/sign/user/data/change") {
                const int n = ++changes;
                if (n == 1 && !c.stale)
                    std::this_thread::sleep_for(std::chrono::milliseconds(600)); // past the time-out
                // Only the first answer differs by case: 1103 refuses the stamp at once, while
                // code 0 is sent after the time-out and goes unseen. A later send gets 1104 and so
                // settles the change in all cases.
                Answer(response, n == 1 && c.stale ? R"({"code":1103})" : n == 1 ? R"({"code":0})" : R"({"code":1104})");
            } else if (request.path == "/api/extApi/time" && c.stale) {
                // The service's time is sent as a string, not as a JSON number.
                Answer(response, R"({"code":0,"data":{"timestamp":")" + std::to_string(serviceClock.load()) + R"("}})");
            } else if (request.path == "/api/extApi/sign/user/data/query") {
                Answer(response, R"({"code":0,"data":{"value":5}})");
            } else {
                response.status = 404;
            }
        });
        game_testing::GameApp app(BackendWithClock(server));
        // The service's clock is 400 s ahead: a stale stamp is answered by a new time sync (the
        // other cases get no time sync at all, so only the device clock moves).
        serviceClock = Pelmora::GetTimestamp() + 400;
        Pelmora& client = LoggedIn();
        client.SyncData(5, "Add_Upgrade_3");
        // The clock may move only once the first request has arrived; otherwise that request could
        // already carry the new time, and there would be no difference to test.
        ASSERT_TRUE(PumpUntil(app.App(), [&] { return changes == 1; }));
        app->FakeWall()->Advance(c.clockStep);
        ASSERT_TRUE(PumpUntil(app.App(), [&] { return client.WaitingChanges() == 0; }, 10));
        const auto sent = TargetsOf(server, "/api/extApi/sign/user/data/change");
        ASSERT_EQ(sent.size(), 2u);
        const std::string key = ParamOf(sent[0], "idempotencyKey");
        // The first change's key ends in "-1", which leaves 32 of the 34 characters for the
        // install id.
        EXPECT_EQ(key.size(), 34u) << sent[0];
        EXPECT_EQ(ParamOf(sent[1], "idempotencyKey"), key);
        // When a new stamp is needed the targets differ, but the key checked above stays the same,
        // so the service can still recognize the change.
        EXPECT_EQ(sent[0] == sent[1], c.sameQuery) << sent[0] << "\n" << sent[1];
        EXPECT_TRUE(PumpUntil(app.App(), [&] { return client.CurrencyAmount == 5 && client.PendingDiamonds() == 0; }));
    }
}

// A withdrawal whose reply is lost goes again under its key and is answered once; while it waits
// a withdrawal of other details is refused at once, and a refusal for good ends it.
TEST(PelmoraReplyTest, AWithdrawalGoesAgainUnderItsKeyUntilItIsAnsweredForSure)
{
    std::atomic<int> withdrawals{0};
    StubHttpServer server([&](const httplib::Request& request, httplib::Response& response) {
        if (request.path == "/api/extApi/h5/withdraw") {
            const int n = ++withdrawals;
            if (n == 1)
                std::this_thread::sleep_for(std::chrono::milliseconds(600)); // past the time-out
            // The answers follow the withdrawal through its life: a success that comes too late,
            // "already served" for the resend, then a final refusal for the separate withdrawal at
            // the end.
            Answer(response, n == 1 ? R"({"code":0})" : n == 2 ? R"({"code":1104})" : R"({"code":1301})");
        } else if (request.path == "/api/extApi/sign/user/data/query") {
            Answer(response, R"({"code":0,"data":{"value":0}})");
        } else {
            response.status = 404;
        }
    });
    game_testing::GameApp app(BackendWithClock(server));
    Pelmora& client = LoggedIn();
    int charged = 0;
    int failed = 0;
    // Shared by all three calls, so `failed` counts across them; the error record must be empty
    // each time.
    auto onFailed = [&](const std::optional<ResponseError>& error) {
        ++failed;
        EXPECT_FALSE(error);
    };
    client.BuyProduct(1, 2, "+1 555 0100", "a@b.test", [&] { ++charged; }, onFailed);
    // No frame has been pumped since the call, so BuyProduct itself must have set the waiting
    // state and stored the record. A game closed at this point can still find the withdrawal.
    EXPECT_TRUE(client.WithdrawalWaiting());
    EXPECT_NE(LocalCache::GetString(PendingWithdrawal::STORE_KEY, ""), "") << "stored before it leaves";
    ASSERT_TRUE(PumpUntil(app.App(), [&] { return withdrawals == 1; }));
    // Only the product differs from the waiting withdrawal. The refusal comes within the call,
    // before any pumping, and the two recorded targets further down show that no request went out
    // for it.
    client.BuyProduct(2, 2, "+1 555 0100", "a@b.test", [&] { ++charged; }, onFailed);
    EXPECT_EQ(failed, 1) << "one withdrawal at a time";
    // The 1104 for the resend runs the success callback, once, although the first reply was never
    // seen.
    ASSERT_TRUE(PumpUntil(app.App(), [&] { return charged == 1; }, 10));
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(client.WithdrawalWaiting());
    // The default "x" would come back if the entry were missing, so this checks that it exists and
    // is blank.
    EXPECT_EQ(LocalCache::GetString(PendingWithdrawal::STORE_KEY, "x"), "");
    auto sent = TargetsOf(server, "/api/extApi/h5/withdraw");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(ParamOf(sent[0], "idempotencyKey"), ParamOf(sent[1], "idempotencyKey"));
    EXPECT_NE(sent[0].find("productId=1&countryId=2&"), std::string::npos) << sent[0];

    // The same details as the first withdrawal, but that one is settled, so this is a new request
    // and not a repeat.
    client.BuyProduct(1, 2, "+1 555 0100", "a@b.test", [&] { ++charged; }, onFailed);
    ASSERT_TRUE(PumpUntil(app.App(), [&] { return failed == 2; }));
    EXPECT_FALSE(client.WithdrawalWaiting()) << "a refusal for good ends it";
    sent = TargetsOf(server, "/api/extApi/h5/withdraw");
    // The refusal brings no resend: one request for this withdrawal on top of the earlier two, and
    // `charged` stays at 1.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_NE(ParamOf(sent[2], "idempotencyKey"), ParamOf(sent[0], "idempotencyKey")) << "a new withdrawal, a new key";
    EXPECT_EQ(charged, 1);
}
