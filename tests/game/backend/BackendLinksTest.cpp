/*
 * Checks what leaves the game for its surroundings: the shared invitation text, the device
 * helper's calls, and the events and diamond changes handed to BackendLink. BackendLink is called
 * statically and passes each call to the links last installed, so the tests that install real
 * links put empty ones back when they end. With the real links, events reach both the analytics
 * log and the automation driver, and diamond changes reach the Pelmora client.
 */
#include "support/GameApp.h"
#include "support/TempFolder.h"

#include "engine/app/AutomationDriver.h"
#include "engine/app/Clipboard.h"
#include "game/backend/BackendLinks.h"
#include "game/backend/DeviceHelper.h"
#include "game/backend/Pelmora.h"
#include "game/backend/UmengManager.h"
#include "game/display/MessageManager.h"
#include "game/services/BackendLink.h"
#include "platform/AnalyticsSink.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <regex>

using namespace Vornhal;

TEST(BackendLinksTest, SharingCopiesTheInvitationAndSaysSo)
{
    game_testing::GameApp app;
    Pelmora& client = *Pelmora::Instance();
    client.Share();
    // With no invitation code or link set yet, both places in the text stay blank: two spaces
    // follow "code" and the text ends in a space.
    EXPECT_EQ(engine::Clipboard::Of(app.App()).GetText(),
              "Join my team to claim gifts, enter invitation code  to receive your luxury rewards. Download link ");
    client.UserInfo.inviteCode = "AB12CD34";
    client.UserInfo.inviteUrl = "https://parkfuse.invalid/i/AB12CD34";
    client.Share();
    EXPECT_EQ(engine::Clipboard::Of(app.App()).GetText(),
              "Join my team to claim gifts, enter invitation code AB12CD34 to receive your luxury rewards. "
              "Download link https://parkfuse.invalid/i/AB12CD34");
    EXPECT_EQ(MessageManager::Instance()->Messages().back(), Pelmora::SHARE_TOAST);
}

TEST(BackendLinksTest, DeviceIdAndTheNonDevicePaths)
{
    game_testing::GameApp app;
    DeviceHelper::init();
    EXPECT_EQ(DeviceHelper::versionResult, 0);
    const std::string id = DeviceHelper::GetDeviceId();
    // Asserted, not just expected: the next line cuts off the last three characters and needs them
    // to be digits. An id of "1234567" gives the tail 567, inside 100 to 998.
    ASSERT_TRUE(std::regex_match(id, std::regex("[0-9]{4,}"))) << id;
    const int tail = std::stoi(id.substr(id.size() - 3));
    EXPECT_GE(tail, 100);
    EXPECT_LE(tail, 998);
    DeviceHelper::JumpToGooglePlay(); // nothing to open on a desktop
    DeviceHelper::OpenUrl("file:///etc/passwd");
    DeviceHelper::CopyToClipboard("code");
    EXPECT_EQ(engine::Clipboard::Of(app.App()).GetText(), "code");
}

TEST(BackendLinksTest, AnalyticsEventsGoToTheFileAndTheDriver)
{
    game_testing::GameApp app;
    BackendLinks::Install(app.App());
    BackendLink::LogEvent("level_car", "7"); // a merge to player level 7
    UmengManager::Instance()->CountEvent("video_click");
    const auto reply = app->Driver().Execute({{"cmd", "events"}});
    ASSERT_EQ(reply.at("events").size(), 2u) << reply.dump();
    EXPECT_EQ(reply.at("events")[0].at("event"), "level_car");
    EXPECT_EQ(reply.at("events")[0].at("value"), "7");
    EXPECT_EQ(reply.at("events")[1].at("kind"), "count");

    // The sink writes one JSON object per line beside the preferences. The app is still running
    // when the log is read, so both events must have been written out by then.
    const auto file = app->Prefs().File().parent_path() / platform::AnalyticsSink::FILE_NAME;
    std::ifstream in(file);
    std::string line;
    std::vector<nlohmann::json> lines;
    while (std::getline(in, line))
        lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].at("event"), "level_car");
    EXPECT_EQ(lines[0].at("channel"), "GooglePlay");
    EXPECT_EQ(lines[1].at("event"), "video_click");
    BackendLink::Install({});
}

namespace {

// Resetting the links in the destructor covers a test body left early by an ASSERT. That
// destructor body runs before `app` is destroyed, so the links go first.
class BackendLinksFixture : public ::testing::Test {
protected:
    BackendLinksFixture() { BackendLinks::Install(app.App()); }
    ~BackendLinksFixture() override { BackendLink::Install({}); }

    game_testing::GameApp app;
};

} // namespace

TEST_F(BackendLinksFixture, TheBackendsAmountCountsOnlyWhileItsLoginIsCertifiedWithWhatWaits)
{
    // Has to come before the first call of Instance() below, or the case without a client would go
    // unchecked.
    EXPECT_EQ(BackendLink::CertifiedAmount(), std::nullopt) << "no client yet";
    Pelmora& client = *Pelmora::Instance();
    client.CurrencyAmount = 12;
    EXPECT_EQ(BackendLink::CertifiedAmount(), std::nullopt);
    client.LoginCertify = true;
    EXPECT_EQ(BackendLink::CertifiedAmount(), 12.0);
    // The balance of 12 and the waiting change of -5 make the 7 expected below; CurrencyAmount
    // itself is not touched by the test.
    BackendLink::SyncData(-5, "Cost_Speedup"); // offline: it waits to be sent
    EXPECT_EQ(client.WaitingChanges(), 1u);
    EXPECT_EQ(BackendLink::CertifiedAmount(), 7.0) << "the waiting spend counts";
}

TEST(BackendLinkTest, WithNothingInstalledDiamondsStayLocalAndEventsGoNowhere)
{
    // Clears whatever an earlier test left installed. No GameApp exists here, so the calls below
    // must return without one.
    BackendLink::Install({});
    EXPECT_EQ(BackendLink::CertifiedAmount(), std::nullopt);
    BackendLink::SyncData(3, "Add_Box_4004");
    BackendLink::LogEvent("level_car", "2");
}
