#include "game/backend/BackendLinks.h"

#include "game/backend/Pelmora.h"
#include "game/backend/UmengManager.h"
#include "game/services/BackendLink.h"
#include "support/GameApp.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace Vornhal;

namespace {

class BackendLinksTest : public ::testing::Test {
protected:
    BackendLinksTest() { BackendLinks::Install(); }
    ~BackendLinksTest() override { BackendLink::Install({}); }

    game_testing::GameApp app;
};

} // namespace

TEST_F(BackendLinksTest, EventsReachTheAnalyticsService)
{
    BackendLink::LogEvent("level_car", "7");
    EXPECT_EQ(UmengManager::Instance()->Sent(), (std::vector<std::pair<std::string, std::string>>{{"level_car", "7"}}));
}

TEST_F(BackendLinksTest, TheBackendsAmountCountsOnlyWhileItsLoginIsCertified)
{
    EXPECT_EQ(BackendLink::CertifiedAmount(), std::nullopt) << "no client yet";
    Pelmora& client = *Pelmora::Instance();
    client.CurrencyAmount = 12;
    EXPECT_EQ(BackendLink::CertifiedAmount(), std::nullopt);
    client.LoginCertify = true;
    EXPECT_EQ(BackendLink::CertifiedAmount(), 12.0);
    BackendLink::SyncData(-5, "Cost_Speedup");  // the stand-in sends nothing
}

TEST(BackendLinkTest, WithNothingInstalledDiamondsStayLocalAndEventsGoNowhere)
{
    BackendLink::Install({});
    EXPECT_EQ(BackendLink::CertifiedAmount(), std::nullopt);
    BackendLink::SyncData(3, "Add_Box_4004");
    BackendLink::LogEvent("level_car", "2");
}
