/*
 * Checks what the server lets in and what it refuses: signatures, the time window, replays, size
 * limits, parameters, accounts and unknown paths, as well as refusals the HTTP front makes by
 * itself. A typical test registers an account, sends a request that is wrong in one respect and
 * compares the code in the reply. Get builds and signs a request from its parts, while tests that
 * need exact text prepare the target themselves and send it with GetRaw. A second suite sends
 * pseudo-random input and then checks that the server still answers.
 */
#include "server/ServerFixture.h"

#include "server/api/ApiCode.h"

#include <functional>
#include <random>

namespace parkfuse::server::test {
namespace {

constexpr const char* kQuery = "/api/extApi/sign/user/data/query";
constexpr const char* kChange = "/api/extApi/sign/user/data/change";

// The default of -1 keeps a reply without a code from passing as success, which is 0.
int CodeOf(const nlohmann::json& reply)
{
    return reply.value("code", -1);
}

int Code(ApiCode code)
{
    return static_cast<int>(code);
}

class ApiRouterTest : public ServerFixture {};

TEST_P(ApiRouterTest, SignatureMustMatchTheAppsKey)
{
    const std::string user = Register();
    // This accepted request is the baseline; the ones below differ from it only in their envelope.
    EXPECT_EQ(CodeOf(Get(kQuery, {{"dataKey", "gems"}}, user)), 0);

    // The secret is a real one but belongs to the other app, so the service must check with the
    // key of the app named in the query.
    Envelope wrongKey;
    wrongKey.secret = kTestSecret;
    EXPECT_EQ(CodeOf(Get(kQuery, {{"dataKey", "gems"}}, user, wrongKey)), Code(ApiCode::BadSignature));

    Envelope unsignedQuery;
    unsignedQuery.sign = false;
    EXPECT_EQ(CodeOf(Get(kQuery, {{"dataKey", "gems"}}, user, unsignedQuery)), Code(ApiCode::BadSignature));

    // An unknown app has no key to check against, so it is reported as such and not as a bad
    // signature.
    Envelope unknownApp;
    unknownApp.appKey = "99999999999999";
    EXPECT_EQ(CodeOf(Get(kQuery, {{"dataKey", "gems"}}, user, unknownApp)), Code(ApiCode::UnknownApp));

    // The second app signs with its own key (and has a currency of its own), for its own
    // accounts only.
    Envelope testApp;
    testApp.appKey = kTestAppKey;
    testApp.secret = kTestSecret;
    EXPECT_EQ(CodeOf(Get(kQuery, {{"dataKey", "testGold"}}, Register(testApp), testApp)), 0);
    EXPECT_EQ(CodeOf(Get(kQuery, {{"dataKey", "testGold"}}, user, testApp)), Code(ApiCode::UnknownUser));
}

TEST_P(ApiRouterTest, TamperedParameterBreaksTheSignature)
{
    const std::string user = Register();
    std::string target = Query(kChange, {{"dataKey", "gems"}, {"value", "5"}, {"source", "s"}, {"type", "increase"}},
        user, {}, mNow);
    // The value changes after signing, and the new text has the same length, so only the signature
    // can give it away.
    target.replace(target.find("value=5"), 7, "value=9");
    EXPECT_EQ(CodeOf(GetRaw(target)), Code(ApiCode::BadSignature));
    // The refused change must not have credited anything either.
    EXPECT_EQ(Balance(user, "gems"), 0);
}

TEST_P(ApiRouterTest, TimestampMustBeWithinFiveMinutes)
{
    const std::string user = Register();
    // The window includes both ends: at 1700000000 a stamp of 1699999700 still passes, while
    // 1699999699 is stale.
    for (int64_t offset : {-300, 0, 300}) {
        Envelope envelope;
        envelope.timestampOffset = offset;
        EXPECT_EQ(CodeOf(Get(kQuery, {{"dataKey", "gems"}}, user, envelope)), 0) << offset;
    }
    for (int64_t offset : {-301, 301, -100000}) {
        Envelope envelope;
        envelope.timestampOffset = offset;
        EXPECT_EQ(CodeOf(Get(kQuery, {{"dataKey", "gems"}}, user, envelope)), Code(ApiCode::StaleTimestamp))
            << offset;
    }
}

// A device whose clock is far off learns the server's time: the time path takes any time
// stamp, but still only with a valid signature. Every other path keeps the window.
TEST_P(ApiRouterTest, TimeIsAnsweredWhateverTheDevicesClock)
{
    const std::string user = Register();
    for (int64_t offset : {-86400, -3600, 0, 3600, 86400}) {
        Envelope envelope;
        envelope.timestampOffset = offset;
        const auto time = Get("/api/extApi/time", {}, std::nullopt, envelope);
        EXPECT_EQ(CodeOf(time), 0) << offset;
        EXPECT_EQ(time["data"].value("timestamp", ""), std::to_string(kNow)) << offset;
        // Offset 0 lies inside the window, so only the others, at least an hour off, must be stale
        // on the paths that keep it.
        if (offset != 0) {
            EXPECT_EQ(CodeOf(Get(kQuery, {{"dataKey", "gems"}}, user, envelope)), Code(ApiCode::StaleTimestamp));
            EXPECT_EQ(CodeOf(Get("/api/extApi/sign/user/login", {}, user, envelope)), Code(ApiCode::StaleTimestamp));
        }
        // The copy keeps the offset and changes only the secret, which shows that a free time
        // stamp does not excuse a wrong signature.
        Envelope forged = envelope;
        forged.secret = kTestSecret;
        EXPECT_EQ(CodeOf(Get("/api/extApi/time", {}, std::nullopt, forged)), Code(ApiCode::BadSignature));
        Envelope unsignedQuery = envelope;
        unsignedQuery.sign = false;
        EXPECT_EQ(CodeOf(Get("/api/extApi/time", {}, std::nullopt, unsignedQuery)), Code(ApiCode::BadSignature));
    }
}

TEST_P(ApiRouterTest, ReplayedChangeIsRefusedButRepeatedReadIsServed)
{
    const std::string user = Register();
    // Built once and sent four times as it stands, so its time stamp remains at the start while
    // the clock moves on. Its age is 0, 0, 200 and then 400 seconds, and the last exceeds the 300
    // allowed.
    const std::string change =
        Query(kChange, {{"dataKey", "gems"}, {"value", "5"}, {"source", "s"}, {"type", "increase"}}, user, {}, mNow);
    EXPECT_EQ(CodeOf(GetRaw(change)), 0);
    EXPECT_EQ(CodeOf(GetRaw(change)), Code(ApiCode::Replayed));
    mNow += 200; // still inside the window
    EXPECT_EQ(CodeOf(GetRaw(change)), Code(ApiCode::Replayed));
    mNow += 200; // outside: refused as stale
    EXPECT_EQ(CodeOf(GetRaw(change)), Code(ApiCode::StaleTimestamp));

    // The read needs a stamp from the moved clock, or it would be stale as well. Its value of 5
    // also shows that the change was credited only once.
    const std::string read = Query(kQuery, {{"dataKey", "gems"}}, user, {}, mNow);
    EXPECT_EQ(GetRaw(read)["data"]["value"], 5.0);
    EXPECT_EQ(GetRaw(read)["data"]["value"], 5.0);
}

TEST_P(ApiRouterTest, EqualRegistrationsInOneSecondMakeTwoAccounts)
{
    // The clock does not move between the two, so both requests carry the same parameters and time
    // stamp, yet the second must not be refused as a replay.
    const std::string first = Register();
    const std::string second = Register();
    EXPECT_FALSE(first.empty());
    EXPECT_FALSE(second.empty());
    EXPECT_NE(first, second);
}

TEST_P(ApiRouterTest, MalformedAndOversizedQueriesAreRefused)
{
    const std::string user = Register();
    struct Case {
        std::string target;
        ApiCode code;
    };
    // These targets are unsigned, so the codes also show the order of the checks: size, bad
    // escapes and repeated names are reported before the absent app key. The 600-character value
    // is far shorter than the 3000-character query, so it is a single value that is too long
    // there. A known app key gets as far as the signature check.
    const std::vector<Case> cases{
        {std::string(kQuery) + "?dataKey=%zz", ApiCode::BadRequest},
        {std::string(kQuery) + "?" + std::string(3000, 'a'), ApiCode::RequestTooLarge},
        {std::string(kQuery) + "?source=" + std::string(600, 'b'), ApiCode::RequestTooLarge},
        {std::string(kQuery) + "?timestamp=1&timestamp=2", ApiCode::BadRequest},
        {std::string(kQuery), ApiCode::UnknownApp},
        {std::string(kQuery) + "?appKey=11112222333344&sign=short", ApiCode::BadSignature},
    };
    for (const auto& c : cases) {
        const auto reply = GetRaw(c.target);
        EXPECT_EQ(CodeOf(reply), Code(c.code)) << c.target.substr(0, 80);
        // The message stays short even for the longest query, so it cannot simply repeat the
        // input.
        EXPECT_LT(reply.value("msg", "").size(), 80u);
    }

    // With timestamp, appKey, version and userId this makes 34 parameters before any signature.
    // Each is tiny and the query is properly signed, so it is their number that is refused.
    net::QueryParams many;
    for (int i = 0; i < 30; ++i) {
        many.emplace_back("p" + std::to_string(i), "v");
    }
    EXPECT_EQ(CodeOf(Get(kQuery, many, user)), Code(ApiCode::RequestTooLarge));
}

TEST_P(ApiRouterTest, MissingOrMalformedParametersGiveAShortMessage)
{
    const std::string user = Register();
    // The name is missing, empty, 33 characters long or holds a control character. The escape \x01
    // ends before the m, which is not a hex digit.
    const std::vector<net::QueryParams> cases{
        {},
        {{"dataKey", ""}},
        {{"dataKey", std::string(33, 'k')}},
        {{"dataKey", "ge\x01ms"}},
    };
    for (const auto& params : cases) {
        const auto reply = Get(kQuery, params, user);
        EXPECT_EQ(CodeOf(reply), Code(ApiCode::BadRequest)) << reply.dump();
        // The message must name the parameter at fault.
        EXPECT_NE(reply.value("msg", "").find("dataKey"), std::string::npos);
    }
}

TEST_P(ApiRouterTest, UserPathsNeedAKnownUnblockedAccount)
{
    const std::vector<std::string> userPaths{"/api/extApi/sign/user/login", "/api/extApi/h5/userInfo", kQuery,
        kChange, "/api/extApi/h5/invite", "/api/extApi/h5/products", "/api/extApi/h5/withdraw",
        "/api/extApi/h5/countries"};
    for (const auto& path : userPaths) {
        // No other parameters are sent, so the account is checked before them: kQuery without a
        // dataKey still answers UnknownUser.
        EXPECT_EQ(CodeOf(Get(path)), Code(ApiCode::UnknownUser)) << path;
        // This id has the form of a real one, 32 lower-case hex digits, but no account was
        // registered under it.
        EXPECT_EQ(CodeOf(Get(path, {}, std::string("0123456789abcdef0123456789abcdef"))), Code(ApiCode::UnknownUser))
            << path;
    }
    // These paths serve any signed request, with or without an account.
    for (const auto& path : {"/api/extApi/time", "/api/extApi/new/switchAds", "/api/extApi/new/mutualPush"}) {
        EXPECT_EQ(CodeOf(Get(path)), 0) << path;
    }
}

TEST_P(ApiRouterTest, UnknownPathsAndHealth)
{
    int status = 0;
    // An unknown path is reported twice, by the code in the body and by the HTTP status.
    EXPECT_EQ(CodeOf(GetRaw("/api/extApi/nothing", &status)), Code(ApiCode::NotFound));
    EXPECT_EQ(status, 404);
    const auto health = GetRaw("/healthz", &status);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(CodeOf(health), 0);

    // GetRaw can only send a GET, so the client is used directly. The assertion must come before
    // the result is dereferenced.
    auto posted = mClient->Post("/api/extApi/time", "{}", "application/json");
    ASSERT_TRUE(posted);
    EXPECT_NE(posted->status, 200);
    EXPECT_TRUE(nlohmann::json::parse(posted->body, nullptr, false).is_object());
}

// What the front refuses before the service sees it gets a JSON body whose code names the
// refusal, like the service's own refusals of the same kind.
TEST_P(ApiRouterTest, TheFrontsOwnRefusalsCarryTheirCode)
{
    const httplib::Headers many = ManyHeaderFields();
    struct Case {
        std::string what;
        std::function<httplib::Result()> send;
        int status;
        ApiCode code;
    };
    // Each entry breaks one rule of the front. The requests are sent only when the loop calls
    // them, and they hold the header list by reference, so it must outlive the table.
    const std::vector<Case> cases{
        {"too many fields", [&] { return mClient->Get("/healthz", many); }, 431, ApiCode::RequestTooLarge},
        {"head too large", [&] { return mClient->Get("/healthz", {{"X-Big", std::string(9000, 'h')}}); }, 431,
            ApiCode::RequestTooLarge},
        {"body too large", [&] { return mClient->Post("/healthz", std::string(5000, 'b'), "text/plain"); }, 413,
            ApiCode::RequestTooLarge},
        {"unreadable", [&] { return mClient->Get("/healthz", {{"Bad Name", "x"}}); }, 400, ApiCode::BadRequest},
        {"not a GET", [&] { return mClient->Post("/api/extApi/time", "{}", "application/json"); }, 404,
            ApiCode::NotFound},
    };
    for (const auto& c : cases) {
        const auto reply = c.send();
        // The front has to answer and not merely drop the connection; without a reply the checks
        // below would have nothing to read.
        ASSERT_TRUE(reply) << c.what;
        EXPECT_EQ(reply->status, c.status) << c.what;
        EXPECT_EQ(reply->get_header_value("Content-Type"), "application/json") << c.what;
        const auto body = nlohmann::json::parse(reply->body, nullptr, false);
        EXPECT_EQ(body.value("code", -1), Code(c.code)) << c.what << ": " << reply->body;
        EXPECT_TRUE(body.contains("msg") && body.contains("data")) << c.what;
    }
    // The refusals must not keep the server from answering the next ordinary request.
    EXPECT_EQ(CodeOf(GetRaw("/healthz")), 0);
}

} // namespace
} // namespace parkfuse::server::test

namespace parkfuse::server::test {
namespace {

class ApiRouterGarbageTest : public ServerFixture {};

// Random queries, signed and unsigned, on every path: each gets a JSON reply and the
// server keeps serving.
TEST_P(ApiRouterGarbageTest, RandomInputNeverBreaksTheServer)
{
    const std::string user = Register();
    const std::vector<std::string> paths{"/api/extApi/time", "/api/extApi/sign/register", "/api/extApi/sign/user/login",
        "/api/extApi/h5/userInfo", "/api/extApi/sign/user/data/change", "/api/extApi/sign/user/data/query",
        "/api/extApi/h5/invite", "/api/extApi/h5/products", "/api/extApi/h5/withdraw", "/api/extApi/h5/countries",
        "/api/extApi/new/switchAds", "/api/extApi/new/mutualPush", "/api/extApi/new/mutualPushCount"};
    const std::vector<std::string> keys{"dataKey", "value", "source", "type", "fromInviteCode", "productId",
        "countryId", "phone", "email", "mp_id", "num", "userId", "timestamp", "x"};
    // The fixed seed repeats the same draws on each run, so a failure can be reproduced.
    std::mt19937 random(12345);
    // The length runs from 0 to maxLength inclusive and the bytes take any value, so the text may
    // hold zero bytes and invalid UTF-8.
    auto text = [&random](size_t maxLength) {
        std::string out(random() % (maxLength + 1), ' ');
        for (char& c : out) {
            c = static_cast<char>(random() % 256);
        }
        return out;
    };
    for (int round = 0; round < 400; ++round) {
        const std::string& path = paths[random() % paths.size()];
        net::QueryParams params;
        // Up to five parameters are drawn, and a name may come up twice. About a third of the
        // values may reach 700 bytes, beyond the length at which a single value is refused; the
        // rest stay within 12.
        for (size_t i = random() % 6; i > 0; --i) {
            params.emplace_back(keys[random() % keys.size()], text(random() % 3 == 0 ? 700 : 12));
        }
        // Even rounds are signed, so that the random values can get past the signature check, and
        // every other one of them also names the registered account. Any code is acceptable there,
        // as some of these requests may well succeed.
        if (round % 2 == 0) {
            Envelope envelope;
            // The cast comes before the subtraction because the draw is unsigned and 0 - 2 would
            // wrap; the offset lies between -2 and 2.
            envelope.timestampOffset = static_cast<int64_t>(random() % 5) - 2;
            const auto reply = Get(path, params, round % 4 == 0 ? std::optional<std::string>(user) : std::nullopt, envelope);
            EXPECT_TRUE(reply.contains("code"));
        } else {
            // Odd rounds carry neither an app key nor a signature and end in up to 8 unescaped
            // bytes, so none may succeed. The default of 0 makes a reply without a code fail too.
            const auto reply = GetRaw(path + "?" + net::QueryText::Join(params) + text(8));
            EXPECT_NE(reply.value("code", 0), 0);
        }
    }
    EXPECT_EQ(GetRaw("/healthz").value("code", -1), 0);
    // No accepted change may have driven the balance below zero, and the -1 that Balance gives for
    // a missing value would fail here as well.
    EXPECT_GE(Balance(user, "gems"), 0);
}

// Parameterized tests run only once instantiated, so a new suite in this file needs a line of its
// own here.
INSTANTIATE_TEST_SUITE_P(Stores, ApiRouterTest, kBothStores, StoreName);
INSTANTIATE_TEST_SUITE_P(Stores, ApiRouterGarbageTest, kBothStores, StoreName);

} // namespace
} // namespace parkfuse::server::test
