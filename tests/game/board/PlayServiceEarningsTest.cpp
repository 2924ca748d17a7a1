/*
 * Runs the board service through simulated frames and checks income, the speed-up, gift boxes,
 * offline earnings and what survives a restart. A test sets up a board, lets frames pass with
 * Run(), then reads the outcome from the wallet, the local cache, the notices caught by Listen()
 * and the dialogs. The timers move with the frames, so the number of frames times their step puts
 * a check just before or just after the moment a timer falls due. Listen() comes after set-up
 * calls whose notices must not be counted.
 */
#include "game/board/PlayService.h"

#include "game/data/AwardsData.h"
#include "game/foundation/NoticeHandler.h"
#include "game/foundation/TimeHelper.h"
#include "game/services/MainService.h"
#include "support/BoardFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace Vornhal;

namespace {

class PlayServiceEarningsTest : public testing_support::BoardFixture {
protected:
    // Coins gained over `seconds` of frames of `dt`.
    double Earned(double seconds, double dt = 0.1)
    {
        const double before = Wallet().Coins();
        // Half is added before the cast so that a quotient a hair below a whole number does not
        // lose a frame: 10 seconds at 0.1 give 100 frames.
        Run(static_cast<int>(seconds / dt + 0.5), dt);
        return Wallet().Coins() - before;
    }
    std::vector<Occupant> FullBoard(int level = 1)
    {
        // Fills places 0 to 11, so no place is left for a box.
        std::vector<Occupant> board;
        for (int place = 0; place < 12; ++place)
            board.push_back({place, level});
        return board;
    }
};

} // namespace

TEST_F(PlayServiceEarningsTest, EveryCarPaysOnceASecondDoubledDuringASpeedUp)
{
    struct Case {
        std::vector<Occupant> board;
        bool speedUp;
        double perSecond;
    };
    // Levels 1, 2, 3 earn 1, 2, 4 a second; on the track twice that.
    const std::vector<Case> cases = {
        {{{0, 1}, {1, 2}, {2, 3}}, false, 7},
        {{{0, 1}, {1, 2}, {2, 3}}, true, 14},
        {{{0, 3, true}}, false, 8},
        {{{0, 3, true}}, true, 16},
        {{{0, 1}, {1, 4001, false, PlaceType::Box}}, false, 1},  // boxes earn nothing
    };
    for (const auto& c : cases) {
        StartWith(2, c.board);
        // 600 seconds outlast the roughly 11 seconds that each case runs, so the doubling holds to
        // the end.
        if (c.speedUp)
            Board().RunAcceleration(600);
        EXPECT_DOUBLE_EQ(Board().TotalEarnSpeed(), c.perSecond);
        // The three calls share one running clock: the first stops short of a full second, the
        // next 0.1 completes it and brings one payout, and the last 10 seconds bring ten more.
        EXPECT_DOUBLE_EQ(Earned(0.95), 0) << "nothing before the first second";
        EXPECT_DOUBLE_EQ(Earned(0.1), c.perSecond);
        EXPECT_DOUBLE_EQ(Earned(10), 10 * c.perSecond);
        EXPECT_EQ(LocalCache::GetDouble(LocalCache::Coins, 0), Wallet().Coins()) << "stored with every payout";
    }
}

TEST_F(PlayServiceEarningsTest, PayoutsAnnounceTheBalanceAndAnEmptyBoardSaysNothing)
{
    StartWith(1, {{0, 2}});
    Listen({NoticeEvent::CoinUpdate});
    Run(10, 0.1);
    // Ten frames of 0.1 make one second and so one payout, which posts two notices: a bare one,
    // then one with the new balance. The level-2 car earns 2, so 5000 becomes 5002.
    ASSERT_EQ(HeardNames(), (std::vector<std::string>{"CoinUpdate", "CoinUpdate"}));
    EXPECT_TRUE(heard[0].args.empty());
    EXPECT_EQ(*NoticeArg<double>(heard[1].args, 0), 5002);

    StartWith(1, {});
    Listen({NoticeEvent::CoinUpdate});
    Run(30, 0.1);
    EXPECT_TRUE(heard.empty());
}

TEST_F(PlayServiceEarningsTest, NothingRunsBeforeTheBoardLoads)
{
    Start();
    // Called to bring the service into being without loading a board; LoadServices() is left out
    // on purpose.
    PlayService::Instance();
    LocalCache::SetFloat(LocalCache::SpeedUpRest, 50);
    Run(120, 0.1);
    EXPECT_FALSE(Board().InitCompleted());
    // Still 50 after 12 seconds of frames: a service without its board neither counts the stored
    // speed-up down nor overwrites it.
    EXPECT_EQ(LocalCache::GetFloat(LocalCache::SpeedUpRest, 0), 50);
}

TEST_F(PlayServiceEarningsTest, TheSpeedUpIsReplacedCountsDownAndStoresItsEnd)
{
    StartWith(1, {});
    // Started before Listen(), so the notice list begins with the replacement below.
    Board().RunAcceleration(50);
    Listen({NoticeEvent::SpeedupUpdate});
    Board().RunAcceleration(120);
    EXPECT_EQ(Board().AccelerationRest(), 120) << "replaced, not added";
    EXPECT_EQ(LocalCache::GetFloat(LocalCache::SpeedUpRest, 0), 120);
    EXPECT_EQ(HeardNames(), (std::vector<std::string>{"SpeedupUpdate"}));
    // 119 of the 120 seconds pass here, and the 1.5 seconds further down carry the clock over the
    // end.
    Run(1190, 0.1);
    EXPECT_TRUE(Board().IsAccelerationRunning());
    EXPECT_EQ(LocalCache::GetFloat(LocalCache::SpeedUpRest, 0), 120) << "not stored while it runs";
    Run(15, 0.1);
    EXPECT_FALSE(Board().IsAccelerationRunning());
    EXPECT_EQ(Board().AccelerationRest(), 0);
    // The default of -1 tells a stored 0 from a value that was never stored.
    EXPECT_EQ(LocalCache::GetFloat(LocalCache::SpeedUpRest, -1), 0);
    // The second notice comes from the speed-up running out.
    EXPECT_EQ(HeardNames(), (std::vector<std::string>{"SpeedupUpdate", "SpeedupUpdate"}));
}

TEST_F(PlayServiceEarningsTest, TheRemainingSpeedUpIsStoredOnlyOnTheFirstFocusLoss)
{
    StartWith(1, {});
    Board().RunAcceleration(100);
    // 10 of the 100 seconds pass. The checks allow a small tolerance because a hundred steps of
    // 0.1, which binary numbers can't hold exactly, need not end on exactly 90.
    Run(100, 0.1);
    auto focus = [this](bool on) { app->App().SetFocused(on); };
    focus(false);
    EXPECT_NEAR(LocalCache::GetFloat(LocalCache::SpeedUpRest, 0), 90, 1e-3);
    Run(100, 0.1);
    focus(true);
    focus(false);
    EXPECT_NEAR(LocalCache::GetFloat(LocalCache::SpeedUpRest, 0), 90, 1e-3) << "the second loss stores nothing";

    // A restart takes up the 90 seconds written at the first focus loss.
    Start();
    LoadServices();
    EXPECT_NEAR(Board().AccelerationRest(), 90, 1e-3);
}

TEST_F(PlayServiceEarningsTest, GiftBoxesByLevelAndFreePlaces)
{
    struct Case {
        int level;
        std::vector<Occupant> board;
        int firstBoxPlace;  // -1: none
    };
    // Level 1 gets no box even on an empty board, and a full board has no room for one. Otherwise
    // the lowest free place is taken: with 0, 1 and 3 occupied the box lands on 2.
    const std::vector<Case> cases = {
        {1, {}, -1},
        {2, {}, 0},
        {2, {{0, 1}, {1, 1}, {3, 1}}, 2},
        {9, FullBoard(), -1},
    };
    for (const auto& c : cases) {
        StartWith(c.level, c.board);
        Listen({NoticeEvent::BuyCar});
        const std::size_t before = Board().AllCars().size();
        // 599 frames reach 59.9 seconds, just short of the first box; the two frames after the
        // check reach 60.1.
        Run(599, 0.1);
        EXPECT_EQ(Board().AllCars().size(), before) << "level " << c.level << ": not before 60 s";
        Run(2, 0.1);
        if (c.firstBoxPlace < 0) {
            EXPECT_EQ(Board().AllCars().size(), before) << "level " << c.level;
            EXPECT_TRUE(heard.empty());
            continue;
        }
        const GameData::CarData* box = Board().GetCarData(c.firstBoxPlace);
        ASSERT_NE(box, nullptr) << "level " << c.level;
        EXPECT_EQ(box->GetPlaceType(), PlaceType::Box);
        // The kind of box is drawn at random, so either id will do, but the stored board and the
        // notice must then name the same one.
        EXPECT_TRUE(box->id == 4001 || box->id == 4002);
        EXPECT_EQ(BoardStored().at(c.firstBoxPlace), "box " + std::to_string(box->id));
        // A box arrives under the same BuyCar notice as a bought car, with its place and id as
        // arguments.
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(*NoticeArg<std::int32_t>(heard[0].args, 0), c.firstBoxPlace);
        EXPECT_EQ(*NoticeArg<std::int32_t>(heard[0].args, 1), box->id);
    }
}

TEST_F(PlayServiceEarningsTest, AFullBoardLetsTheTimerPassAndTheNextBoxComesAnIntervalLater)
{
    // Written before StartWith() so that the service starts with these short intervals: 2 seconds
    // to the first box, 5 between later ones.
    Write("Data/GameConfig.json", R"({"DefaultCoinAmount": 5000, "MaxLevel": 8, "FirstRandomBoxInterval": 2, "RandomBoxInterval": 5})");
    auto board = FullBoard();
    StartWith(3, board);
    // 2.5 seconds pass, so the first timer runs out at 2 with no free place.
    Run(25, 0.1);
    EXPECT_EQ(Board().AllCars().size(), 12u) << "the first timer expired on a full board";
    EXPECT_EQ(Board().CheckMove(0, PlayService::RECYCLE), MoveResult::Recycle);
    // The clock reaches 6.9 seconds. The next box is due at 2 + 5 = 7, although place 0 has been
    // free since 2.5; two more frames pass that mark.
    Run(44, 0.1);
    EXPECT_EQ(Board().GetCarData(0), nullptr) << "the next box waits for its interval, until 7 s";
    Run(2, 0.1);
    ASSERT_NE(Board().GetCarData(0), nullptr);
    EXPECT_EQ(Board().GetCarData(0)->GetPlaceType(), PlaceType::Box);
}

TEST_F(PlayServiceEarningsTest, OpeningABoxPaysAtOnceShowsTheDialogLaterAndCountsIt)
{
    StartWith(2, {{4, 4002, false, PlaceType::Box}, {5, 1}});
    Listen({NoticeEvent::OpenRandomBox, NoticeEvent::DiamondUpdate});
    // Must change nothing: the checks below still find the car on place 5 and only one box
    // counted.
    Board().OpenRandomBox(5);  // a car is not a box
    Board().OpenRandomBox(4);
    EXPECT_EQ(Wallet().Diamonds(), 50);
    EXPECT_EQ(BoardStored(), (std::map<int, std::string>{{5, "L1"}}));
    // The award is in the wallet before the opening is announced, so a listener to OpenRandomBox
    // already sees the new balance.
    EXPECT_EQ(HeardNames(), (std::vector<std::string>{"DiamondUpdate", "OpenRandomBox"}));
    EXPECT_EQ(*NoticeArg<std::int32_t>(heard[1].args, 0), 4);
    // The argument is itself a pointer to the award row, hence the double dereference below.
    const auto* award = NoticeArg<const AwardsProperty*>(heard[1].args, 1);
    ASSERT_NE(award, nullptr);
    EXPECT_EQ((*award)->id, 4002);
    EXPECT_EQ(Missions().GetDailyCount(DailyType::BoxTimes), 1);
    EXPECT_TRUE(Dialogs().empty());
    Run(31);
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(Dialogs()[0].second.at(2)), "Add_Box_4002");
}

TEST_F(PlayServiceEarningsTest, CoinBoxesGrowWithThePlayersLevelDiamondBoxesDoNot)
{
    // The wheel's scale by level (up to level 10: 1, to 12: 10, to 15: 20 with the initial pairs).
    const struct {
        int level;
        double coins;
    } cases[] = {{2, 300}, {10, 300}, {11, 3000}, {15, 6000}};
    for (const auto& c : cases) {
        StartWith(c.level, {{0, 4001, false, PlaceType::Box}, {1, 4002, false, PlaceType::Box}});
        MainService::Instance()->Load();
        // No frame runs between this reading and the comparison, so the difference is the box's
        // award alone.
        const double coins = Wallet().Coins();
        Board().OpenRandomBox(0);
        Board().OpenRandomBox(1);
        EXPECT_DOUBLE_EQ(Wallet().Coins() - coins, c.coins) << "level " << c.level;
        EXPECT_EQ(Wallet().Diamonds(), 50) << "level " << c.level;
        // Cleared so that the next case's check for exactly 50 can't be met by diamonds from this
        // one.
        Wallet().SetDiamonds(0);
        Run(40);
        std::vector<double> paid;
        for (const auto& [id, args] : Dialogs())
            paid.push_back(std::any_cast<double>(args.at(1)));
        // The coin box was opened first, so its dialog comes first. Its amount is already scaled,
        // such as 300 * 10 = 3000 at level 11.
        EXPECT_EQ(paid, (std::vector<double>{c.coins, 50})) << "the reward dialogs show what was paid";
    }
}

TEST_F(PlayServiceEarningsTest, CarsComeOffTheTrackAndJumpALevel)
{
    StartWith(6, {{0, 2, true}, {1, 3}, {2, 4001, false, PlaceType::Box}});
    Listen({NoticeEvent::CancelEffectiveCar, NoticeEvent::JumpLevel});
    Board().CancelEffectiveCar(*Board().GetCarData(0));
    EXPECT_EQ(Board().EffectiveCount(), 0);
    Board().JumpLevel(1);
    Board().JumpLevel(7);  // an empty place
    Board().JumpLevel(2);  // a box
    EXPECT_EQ(BoardStored(), (std::map<int, std::string>{{0, "L2"}, {1, "L4"}, {2, "box 4001"}}));
    // Only two notices for four calls: the jumps on the empty place and on the box are ignored
    // silently.
    ASSERT_EQ(HeardNames(), (std::vector<std::string>{"CancelEffectiveCar", "JumpLevel"}));
    EXPECT_EQ(*NoticeArg<std::int32_t>(heard[0].args, 0), 0);
    EXPECT_EQ(*NoticeArg<std::int32_t>(heard[1].args, 0), 1);
}

TEST_F(PlayServiceEarningsTest, OfflineEarningsUseTheLoadedBoardAndIgnoreTheSpeedUp)
{
    Start();
    // The cache is filled between Start() and LoadServices(), since the services take their state
    // from it while loading.
    LocalCache::SetFloat(LocalCache::SpeedUpRest, 500);
    LocalCache::SetString(LocalCache::LastExit, TimeHelper::NowDate().AddSeconds(-3600).ToText());
    LocalCache::SetInt(LocalCache::Level, 5);
    std::map<int, GameData::CarData> cars = {{0, GameData::CarData(0, PlaceType::Car, 3)},
                                             {1, GameData::CarData(1, PlaceType::Car, 2)}};
    LocalCache::SetString(LocalCache::Cars, GameData::CarData::SaveBoard(cars));
    LoadServices();
    EXPECT_TRUE(Board().IsAccelerationRunning());
    // The cars earn 4 + 2 = 6 a second, so an hour makes 21600, and three tenths of that is 6480.
    // Counting the stored speed-up would double it.
    EXPECT_EQ(Player().mOfflineEarn, static_cast<std::int64_t>(static_cast<double>(0.3f) * (6.0 * 3600)));
}

TEST_F(PlayServiceEarningsTest, EverythingStoredSurvivesARestart)
{
    StartWith(3, {{0, 3}, {1, 3}, {2, 1}});
    // The two level-3 cars merge on place 1, which frees place 0 for the purchase below.
    Board().CheckMove(0, 1);                      // level 4: 400 diamonds
    Board().CheckMove(2, PlayService::TRACK);     // the track step
    Board().BuyCar(Board().GetEmptyPlace(), 1, MoneyType::Coin, true);
    Board().RunAcceleration(300);
    Run(25, 0.1);
    // Read before the restart, so that the reloaded state has something to be compared with.
    const double coins = Wallet().Coins();
    const auto board = BoardNow();

    Start();
    LoadServices();
    EXPECT_EQ(BoardNow(), board);
    // Spelled out as well, because the comparison above would also hold for two equally wrong
    // boards.
    EXPECT_EQ(BoardNow(), (std::map<int, std::string>{{0, "L1"}, {1, "L4"}, {2, "L1 track"}}));
    EXPECT_EQ(Board().PurchaseRecords(), (std::map<int, int>{{1, 1}}));
    // 25 frames of 0.1 use up 2.5 of the 300 seconds.
    EXPECT_NEAR(Board().AccelerationRest(), 297.5, 1e-3) << "stored when the service went with its application";
    EXPECT_EQ(Player().Level(), 4);
    EXPECT_TRUE(Player().GuidePassed());
    EXPECT_EQ(Wallet().Coins(), coins);
    EXPECT_EQ(Wallet().Diamonds(), 400);
    EXPECT_FALSE(Player().mIsFirstLoginToday);
}
