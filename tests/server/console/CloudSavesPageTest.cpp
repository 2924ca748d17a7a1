/*
 * Puts saves straight into the store and then drives the account page over HTTP, checking both the
 * HTML it returns and the rows left behind. SetUp signs in first, because GetPage needs mSession
 * and Act needs mCsrf as well. Act adds the token by itself, while PostForm sends only what it is
 * given, which is how the last step posts a form without one. The suite runs once for each store
 * that kBothStores yields.
 */
#include "server/console/ConsoleFixture.h"
#include "server/store/AuditStore.h"
#include "server/store/CloudSaveStore.h"
#include "server/store/RecoveryCodeStore.h"

// The account page lists an account's cloud saves by time, size and kind, never their content or
// a recovery code, and an operator can remove one save of that account (and only of that one).

namespace parkfuse::server::test {
namespace {

class CloudSavesPageTest : public ConsoleFixture {
protected:
    void SetUp() override
    {
        // The base class starts the console that SignIn talks to, so it has to run first. A failed
        // assertion here makes GoogleTest skip the test body.
        ConsoleFixture::SetUp();
        ASSERT_EQ(SignIn(kConsolePassword).status, 303);
    }

    // Returns the id, since the remove form names a save by it. savedAt is separate from the time
    // given to Store, so a save can be dated back without moving the clock.
    int64_t Save(const std::string& user, int64_t savedAt, const std::string& install, const std::string& body)
    {
        CloudSaveStore::Upload upload;
        upload.userId = user;
        upload.install = install;
        upload.savedAt = savedAt;
        upload.body = body;
        return CloudSaveStore(*mDatabase).Store(upload, kNow).id;
    }
};

TEST_P(CloudSavesPageTest, SavesShowTheirTimesAndSizesAndOneCanBeRemoved)
{
    const std::string user = Register();
    const std::string other = Register();
    // The value of "k" is what the page must not show, so it has to match the first text of the
    // hidden list below.
    const std::string secretBody = R"({"format":1,"savedAt":1,"entries":{"k":"U0VDUkVULVBST0dSRVNT"}})";
    const int64_t older = Save(user, kNow - 3600, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", secretBody);
    // The padding makes this body 63 + 2000 = 2063 bytes, which the page shows as 2.0 KiB, while
    // the older save stays small enough to be shown as "63 B".
    const int64_t newer = Save(user, kNow - 60, "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", secretBody + std::string(2000, ' '));
    const int64_t othersSave = Save(other, kNow, "cccccccccccccccccccccccccccccccc", secretBody);
    ASSERT_TRUE(RecoveryCodeStore(*mDatabase).Replace(user, "SELECTOR", "pbkdf2-sha256$1$00$HASHVALUE", kNow, nullptr));

    const Page page = GetPage("/accounts?q=" + user, mSession);
    ASSERT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("Cloud saves"), std::string::npos);
    EXPECT_NE(page.body.find("kept aside"), std::string::npos) << "the other install's save was displaced";
    EXPECT_NE(page.body.find("newest"), std::string::npos);
    EXPECT_NE(page.body.find("2.0 KiB"), std::string::npos);
    EXPECT_NE(page.body.find(std::to_string(secretBody.size()) + " B"), std::string::npos);
    EXPECT_NE(page.body.find("Recovery code: made"), std::string::npos);
    for (const char* hidden : {"U0VDUkVULVBST0dSRVNT", "SELECTOR", "HASHVALUE", "pbkdf2"})
        EXPECT_EQ(page.body.find(hidden), std::string::npos) << hidden;

    // Another account's save is not this account's to remove.
    const Page refused = Act("/accounts", {{"do", "remove-save"}, {"user", user}, {"save", std::to_string(othersSave)}});
    EXPECT_NE(refused.location.find("bad=1"), std::string::npos);
    EXPECT_TRUE(CloudSaveStore(*mDatabase).Fetch(other, othersSave));
    // An id that is not a number is turned down in the same way as one of another account.
    EXPECT_NE(Act("/accounts", {{"do", "remove-save"}, {"user", user}, {"save", "x"}}).location.find("bad=1"),
        std::string::npos);

    const Page removed = Act("/accounts", {{"do", "remove-save"}, {"user", user}, {"save", std::to_string(older)}});
    EXPECT_EQ(removed.status, 303);
    EXPECT_EQ(removed.location.find("bad=1"), std::string::npos);
    const auto left = CloudSaveStore(*mDatabase).List(user);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, newer);
    const auto audit = AuditStore(*mDatabase).Latest(1);
    EXPECT_EQ(audit.at(0).action, "remove save");
    EXPECT_NE(audit.at(0).detail.find(std::to_string(older)), std::string::npos);

    // A form without the session's token changes nothing.
    const Page forged = PostForm("/accounts", {{"do", "remove-save"}, {"user", user}, {"save", std::to_string(newer)}},
        mSession);
    // The session cookie is valid here, so the refusal can only come from the absent token.
    EXPECT_EQ(forged.status, 403);
    EXPECT_EQ(CloudSaveStore(*mDatabase).List(user).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Stores, CloudSavesPageTest, kBothStores, StoreName);

} // namespace
} // namespace parkfuse::server::test
