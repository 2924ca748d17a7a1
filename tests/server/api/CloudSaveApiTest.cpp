#include "server/ServerFixture.h"

#include "engine/net/CloudSaveProtocol.h"
#include "engine/net/IdempotencyKey.h"
#include "engine/net/Sha256.h"
#include "server/api/ApiCode.h"
#include "server/store/AccountStore.h"
#include "server/store/CloudSaveStore.h"

#include <functional>

// Cloud saves through the real front: an upload is a POST whose body is bound to the signature
// by its digest; the account keeps its newest few, refuses an older one, and keeps aside the save
// of another computer that a save not grown from it displaces.

namespace parkfuse::server::test {
namespace {

using Protocol = net::CloudSaveProtocol;

constexpr const char* kInstallA = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
constexpr const char* kInstallB = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";

int Code(ApiCode code)
{
    return static_cast<int>(code);
}

std::string SaveBody(int64_t savedAt, const std::string& coins = "Y29pbnM=")
{
    return nlohmann::json{{"format", Protocol::kFormat}, {"savedAt", savedAt},
        {"entries", {{"e9b2a3", coins}, {"bgm_toggle", "1"}}}}
        .dump();
}

// One upload as the game sends it; each piece can be spoilt by a case.
struct Upload {
    Upload(std::string forUser, std::string save) : user(std::move(forUser)), body(std::move(save)) {}

    std::string user;
    std::string body;
    std::string install = kInstallA;
    int64_t base = 0;
    bool aside = false;
    std::string key;
    std::string digest; // empty: the body's own
    Envelope envelope;
};

class CloudSaveApiTest : public ServerFixture {
protected:
    std::string NextKey() { return net::IdempotencyKey::Make(kInstallA, ++mSequence); }

    std::string Target(const Upload& upload) const
    {
        net::QueryParams params{{std::string(Protocol::kDigestParam),
                                    upload.digest.empty() ? net::Sha256::Hex(upload.body) : upload.digest},
            {std::string(Protocol::kInstallParam), upload.install},
            {std::string(Protocol::kBaseParam), std::to_string(upload.base)},
            {std::string(Protocol::kAsideParam), upload.aside ? "1" : "0"},
            {std::string(net::IdempotencyKey::kParam), upload.key}};
        return Query(std::string(Protocol::kUploadPath), params, upload.user, upload.envelope, mNow);
    }
    nlohmann::json Post(const std::string& target, const std::string& body, int* status = nullptr)
    {
        auto result = mClient->Post(target.c_str(), body, "application/json");
        if (!result) {
            ADD_FAILURE() << "no reply";
            return nlohmann::json::object();
        }
        if (status != nullptr) {
            *status = result->status;
        }
        return nlohmann::json::parse(result->body, nullptr, false);
    }
    nlohmann::json Send(Upload upload)
    {
        if (upload.key.empty()) {
            upload.key = NextKey();
        }
        return Post(Target(upload), upload.body);
    }
    // Uploads a save of this account; its id (0 when refused).
    int64_t Save(const std::string& user, int64_t savedAt, const std::string& install = kInstallA, int64_t base = 0)
    {
        Upload upload{user, SaveBody(savedAt)};
        upload.install = install;
        upload.base = base;
        const auto reply = Send(upload);
        EXPECT_EQ(reply.value("code", -1), 0) << reply.dump();
        return reply.value("data", nlohmann::json::object()).value("saveId", int64_t{0});
    }
    nlohmann::json List(const std::string& user, const std::string& install = kInstallA)
    {
        return Get(std::string(Protocol::kListPath), {{std::string(Protocol::kInstallParam), install}}, user);
    }

    int Count(const std::string& user, bool aside)
    {
        int count = 0;
        const auto saves = List(user).at("data").at("list");
        for (const auto& save : saves)
            count += save.value("aside", false) == aside ? 1 : 0;
        return count;
    }

    int64_t mSequence = 0;
};

TEST_P(CloudSaveApiTest, AnUploadIsFetchedAsItWasSentAndTheNewestFewAreKept)
{
    const std::string user = Register();
    const std::string body = SaveBody(kNow - 60, "c2F2ZWQgcHJvZ3Jlc3M=");
    const auto reply = Send(Upload(user, body));
    ASSERT_EQ(reply.value("code", -1), 0) << reply.dump();
    const auto& data = reply.at("data");
    EXPECT_EQ(data.value("savedAt", int64_t{0}), kNow - 60);
    EXPECT_EQ(data.value("size", size_t{0}), body.size());
    EXPECT_EQ(data.value("displaced", int64_t{-1}), 0);

    const auto fetched = Get(std::string(Protocol::kFetchPath), {}, user);
    ASSERT_EQ(fetched.value("code", -1), 0) << fetched.dump();
    EXPECT_EQ(fetched.at("data").value("save", ""), body);
    EXPECT_EQ(fetched.at("data").value("saveId", int64_t{0}), data.value("saveId", int64_t{-1}));

    // Later saves, one in the same second: the newest five stay, newest first.
    for (int64_t at : {kNow - 50, kNow - 40, kNow - 40, kNow - 30, kNow - 20, kNow - 10})
        Save(user, at);
    const auto list = List(user).at("data").at("list");
    ASSERT_EQ(list.size(), size_t(CloudSaveStore::kKept)) << list.dump();
    EXPECT_EQ(list.front().value("savedAt", int64_t{0}), kNow - 10);
    EXPECT_EQ(list.back().value("savedAt", int64_t{0}), kNow - 40);
    EXPECT_TRUE(list.front().value("own", false));
    EXPECT_FALSE(List(user, kInstallB).at("data").at("list").front().value("own", true));
    const auto newest = Get(std::string(Protocol::kFetchPath), {}, user).at("data");
    EXPECT_EQ(newest.value("savedAt", int64_t{0}), kNow - 10);
}

TEST_P(CloudSaveApiTest, RefusedUploadsStoreNothing)
{
    const std::string user = Register();
    const std::string other = Register();
    Envelope otherApp;
    otherApp.appKey = kTestAppKey;
    otherApp.secret = kTestSecret;
    const std::string foreign = Register(otherApp);
    Save(user, kNow - 10);
    const std::string replayedKey = NextKey();
    Upload first{user, SaveBody(kNow - 5)};
    first.key = replayedKey;
    ASSERT_EQ(Send(first).value("code", -1), 0);

    struct Case {
        const char* what;
        std::function<void(Upload&)> spoil;
        int code;         // the reply's code
        int status = 200; // the HTTP status
        // What happens to the signed query on the way; none: nothing.
        std::function<std::string(std::string)> retarget = {};
    };
    const auto otherUser = [&](std::string target) {
        const std::string from = "userId=" + user;
        return target.replace(target.find(from), from.size(), "userId=" + other);
    };
    const std::vector<Case> cases = {
        {"another application's account signed by this one", [&](Upload& u) { u.user = foreign; },
            Code(ApiCode::UnknownUser)},
        {"another account's id put into a query signed for this one", [](Upload&) {},
            Code(ApiCode::BadSignature), 200, otherUser},
        {"a body swapped for another after signing",
            [&](Upload& u) {
                u.digest = net::Sha256::Hex(u.body);
                u.body = SaveBody(kNow, "Zm9yZ2Vk");
            },
            Code(ApiCode::BadSignature)},
        {"a forged signature", [](Upload& u) { u.envelope.secret = "not-the-key"; }, Code(ApiCode::BadSignature)},
        {"a replayed upload",
            [&](Upload& u) {
                u.key = replayedKey;
                u.body = SaveBody(kNow - 5);
            },
            Code(ApiCode::Replayed)},
        {"a body over the bound",
            [](Upload& u) { u.body = SaveBody(kNow, std::string(Protocol::kDefaultMaxSaveBytes, 'A')); },
            Code(ApiCode::RequestTooLarge), 413},
        {"another computer's save older than the newest held",
            [](Upload& u) {
                u.install = kInstallB;
                u.body = SaveBody(kNow - 6);
            },
            Code(ApiCode::SaveOlder)},
        {"a save stamped in the future", [](Upload& u) { u.body = SaveBody(kNow + 3600); },
            Code(ApiCode::BadRequest)},
        {"a body that is not a save", [](Upload& u) { u.body = "{\"format\":1,\"savedAt\":5}"; },
            Code(ApiCode::BadRequest)},
        {"a format from a later version",
            [](Upload& u) {
                auto save = nlohmann::json::parse(u.body);
                save["format"] = Protocol::kFormat + 1;
                u.body = save.dump();
            },
            Code(ApiCode::BadRequest)},
        {"an install id that is none", [](Upload& u) { u.install = "../x"; }, Code(ApiCode::BadRequest)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Upload upload{user, SaveBody(kNow)};
        upload.key = NextKey();
        c.spoil(upload);
        const std::string target = c.retarget ? c.retarget(Target(upload)) : Target(upload);
        int status = 0;
        const auto reply = Post(target, upload.body, &status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(reply.value("code", -1), c.code) << reply.dump();
    }
    const auto list = List(user).at("data").at("list");
    EXPECT_EQ(list.size(), 2u) << list.dump();
    EXPECT_EQ(list.front().value("savedAt", int64_t{0}), kNow - 5);
    EXPECT_TRUE(List(other).at("data").at("list").empty());

    // The upload path takes no GET, and no other path a body.
    EXPECT_EQ(Get(std::string(Protocol::kUploadPath), {}, user).value("code", -1), Code(ApiCode::NotFound));
    int status = 0;
    Post(Query("/api/extApi/sign/user/data/query", {{"dataKey", "gems"}}, user, {}, mNow), "{}", &status);
    EXPECT_EQ(status, 404);
}

TEST_P(CloudSaveApiTest, ASaveOfAnotherAccountCannotBeFetched)
{
    const std::string owner = Register();
    const std::string stranger = Register();
    const int64_t id = Save(owner, kNow - 5);
    const auto reply = Get(std::string(Protocol::kFetchPath), {{std::string(Protocol::kSaveIdParam), std::to_string(id)}},
        stranger);
    EXPECT_EQ(reply.value("code", -1), Code(ApiCode::UnknownSave));
    EXPECT_EQ(reply.at("data").dump().find("Y29pbnM="), std::string::npos);
    EXPECT_EQ(Get(std::string(Protocol::kFetchPath), {}, stranger).value("code", -1), Code(ApiCode::UnknownSave));
}

TEST_P(CloudSaveApiTest, TwoComputersInTurnKeepTheDisplacedSaveAside)
{
    const std::string user = Register();
    const int64_t first = Save(user, kNow - 100, kInstallA);
    // The second computer restored the first one's save and went on: it grew from it.
    const int64_t second = Save(user, kNow - 90, kInstallB, first);
    // The first computer played on from its own older progress: it displaces the second's.
    Upload late{user, SaveBody(kNow - 80)};
    late.base = first;
    const auto reply = Send(late);
    ASSERT_EQ(reply.value("code", -1), 0) << reply.dump();
    EXPECT_EQ(reply.at("data").value("displaced", int64_t{0}), second);

    const auto list = List(user).at("data").at("list");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_FALSE(list[0].value("aside", true));
    EXPECT_EQ(list[0].value("savedAt", int64_t{0}), kNow - 80);
    EXPECT_TRUE(list[2].value("aside", false));
    EXPECT_EQ(list[2].value("saveId", int64_t{0}), second);
    const auto aside =
        Get(std::string(Protocol::kFetchPath), {{std::string(Protocol::kSaveIdParam), std::to_string(second)}}, user);
    EXPECT_EQ(aside.value("code", -1), 0);

    // A device's own progress that gave way is kept aside, however old, and never becomes the newest.
    Upload own{user, SaveBody(kNow - 500)};
    own.install = kInstallB;
    own.aside = true;
    ASSERT_EQ(Send(own).value("code", -1), 0);
    EXPECT_EQ(Get(std::string(Protocol::kFetchPath), {}, user).at("data").value("savedAt", int64_t{0}), kNow - 80);
    for (int i = 0; i < 3; ++i) {
        Upload more = own;
        more.body = SaveBody(kNow - 400 + i);
        ASSERT_EQ(Send(more).value("code", -1), 0);
    }
    int kept = 0;
    const auto saves = List(user).at("data").at("list");
    for (const auto& save : saves)
        kept += save.value("aside", false) ? 1 : 0;
    EXPECT_EQ(kept, CloudSaveStore::kKeptAside);
}

TEST_P(CloudSaveApiTest, TheUploadBoundIsTheFrontsOwnAndTheCommonBoundStaysSmall)
{
    const std::string user = Register();
    // Far past the 4 KiB any other request may carry, below the upload's own bound.
    const std::string big = SaveBody(kNow, std::string(200 * 1024, 'Q'));
    const auto reply = Send(Upload(user, big));
    ASSERT_EQ(reply.value("code", -1), 0) << reply.dump().substr(0, 200);
    EXPECT_EQ(Get(std::string(Protocol::kFetchPath), {}, user).at("data").value("size", size_t{0}), big.size());

    // The front refuses a larger body on another path before any handler sees it.
    auto result = mClient->Post(Query("/api/extApi/sign/user/data/query", {{"dataKey", "gems"}}, user, {}, mNow).c_str(),
        std::string(8 * 1024, 'x'), "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 413);
}

TEST_P(CloudSaveApiTest, AProgressThatGrewFromTheNewestIsNewerWhateverItsClockSays)
{
    const std::string user = Register();
    const int64_t first = Save(user, kNow - 10, kInstallA);
    // The same install goes on after its clock was set back.
    const int64_t again = Save(user, kNow - 60, kInstallA, first);
    ASSERT_NE(again, 0);
    // Restored on a computer whose clock is further behind, and uploaded from there: the newest.
    const int64_t grown = Save(user, kNow - 70, kInstallB, again);
    ASSERT_NE(grown, 0);
    EXPECT_EQ(Get(std::string(Protocol::kFetchPath), {}, user).at("data").value("saveId", int64_t{0}), grown);
    EXPECT_EQ(Count(user, true), 0);
    // A third one, which grew from none of them, is judged by the latest time held.
    Upload third{user, SaveBody(kNow - 20)};
    third.install = "cccccccccccccccccccccccccccccccc";
    EXPECT_EQ(Send(third).value("code", -1), Code(ApiCode::SaveOlder));
    // The first computer, later by its clock, plays on from its own: the second's is put aside.
    EXPECT_NE(Save(user, kNow, kInstallA, again), 0);
    EXPECT_EQ(Count(user, true), 1);
}

INSTANTIATE_TEST_SUITE_P(Stores, CloudSaveApiTest, kBothStores, StoreName);

} // namespace
} // namespace parkfuse::server::test
