#include "DialogsFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "game/board/PlayService.h"
#include "game/display/MessageManager.h"
#include "game/services/PlayerService.h"
#include "game/ui/dialogs/ShopItem.h"

#include <fstream>

namespace {

using dialogs_testing::DialogsTest;

class ShopDialogTest : public DialogsTest {
protected:
    // The shipped level table with level 5 not sold for diamonds; the player at level 8, so
    // that levels up to 4 sell for coins and 5 and 6 for diamonds.
    void StartAtLevel8()
    {
        std::ifstream in(PARKFUSE_SOURCE_DIR "/assets/Data/LevelData.json");
        nlohmann::json table = nlohmann::json::parse(in);
        // Index 4 is level 5. The table is written to the overlay before Start(), so the game
        // starts with the changed price.
        table["_LevelProperties"][4]["buyCost2"] = 0;
        overlay.Write("Data/LevelData.json", table.dump());
        Start();
        Vornhal::PlayerService::Instance()->SetLevel(8);
        // The notice is sent by hand after the level is set, since it is what the shop rows
        // follow.
        Vornhal::NotificationCenter::Instance()->Emit(Vornhal::NoticeEvent::LevelUpdate);
        Pop<Vornhal::Dialog>(Vornhal::DialogID::Shop);
    }
    static std::string Row(int i) { return "ShopDialog/Frame/itemList/Content/ShopItem" + std::to_string(i); }
    std::string RowText(int i, const std::string& label) { return DialogText(Row(i) + "/" + label); }
    bool BuyEnabled(int i) { return Node(In(Row(i) + "/buttonBuy")).GetComponent<engine::Button>()->IsInteractable(); }
    std::string CostIcon(int i) { return Node(In(Row(i) + "/buttonBuy/iconCost")).GetComponent<engine::Image>()->SpriteKey(); }
    // Scrolls the row into view and runs two frames before tapping, so that the tap meets the
    // button at its new position.
    void TapBuy(int i)
    {
        Node(In("ShopDialog/Frame/itemList")).GetComponent<engine::ScrollList>()->ScrollToChild(static_cast<std::size_t>(i));
        Frames(2);
        TapIn(Row(i) + "/buttonBuy");
    }
    std::vector<std::string> Toasts() { return Vornhal::MessageManager::Instance()->ToastTexts(); }
    static Vornhal::PlayService& Play() { return *Vornhal::PlayService::Instance(); }
};

TEST_F(ShopDialogTest, EachRowShowsItsLevelByThePlayersLevelAndThePurchaseLimits)
{
    StartAtLevel8();
    ASSERT_EQ(Play().FastLevel(), 4);
    ASSERT_EQ(Play().PurchaseLevel(), 6);
    struct RowCase {
        int row;
        const char* name;
        bool enabled;
        const char* icon;
        bool hiddenCost;
    };
    // At level 8, rows 0 to 3 sell for coins. Row 4 is within the purchase level but has no
    // diamond price, so its button is off; row 5 sells for diamonds. Rows 6 and 7 show their names
    // but hide the cost, and from row 8 on the name is hidden too.
    for (const RowCase c : {RowCase{0, "Rusty Buggy", true, "UI/coin", false}, RowCase{3, nullptr, true, "UI/coin", false},
                            RowCase{4, nullptr, false, "UI/coin", false}, RowCase{5, nullptr, true, "UI/diamond", false},
                            RowCase{6, nullptr, false, "UI/coin", true}, RowCase{7, nullptr, false, "UI/coin", true},
                            RowCase{8, "????", false, "UI/coin", true}, RowCase{24, "????", false, "UI/coin", true}}) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(RowText(c.row, "Badge/levelText"), std::to_string(c.row + 1));
        if (c.name != nullptr)
            EXPECT_EQ(RowText(c.row, "nameText"), c.name);
        else
            EXPECT_NE(RowText(c.row, "nameText"), "????");
        EXPECT_EQ(BuyEnabled(c.row), c.enabled);
        EXPECT_EQ(CostIcon(c.row), c.icon);
        EXPECT_EQ(RowText(c.row, "buttonBuy/costText") == "????", c.hiddenCost);
        const auto car = Node(In(Row(c.row) + "/iconCar")).GetComponent<engine::Image>()->GetColor();
        EXPECT_EQ(car.r, c.row < 8 ? 255 : 0) << "cars above the player's level are black";
    }
    EXPECT_EQ(RowText(0, "earnText"), "Earnings: 10/s");
    EXPECT_EQ(RowText(0, "buttonBuy/costText"), "100");
    EXPECT_EQ(RowText(5, "buttonBuy/costText"), "430") << "level 6 for diamonds";
    EXPECT_EQ(RowText(8, "earnText"), "????");

    // One level more reveals row 8 and moves the purchase limit up to row 6, which is level 7.
    Vornhal::PlayerService::Instance()->SetLevel(9);
    Vornhal::NotificationCenter::Instance()->Emit(Vornhal::NoticeEvent::LevelUpdate);
    EXPECT_NE(RowText(8, "nameText"), "????") << "the rows follow LevelUpdate";
    EXPECT_TRUE(BuyEnabled(6));
}

TEST_F(ShopDialogTest, BuysForCoinsAndDiamondsAndRefusesWhatCannotBeBought)
{
    StartAtLevel8();
    const double coins = Wallet().Coins();
    TapBuy(0);
    ASSERT_NE(Play().GetCarData(0), nullptr);
    EXPECT_EQ(Play().GetCarData(0)->id, 1);
    EXPECT_EQ(Wallet().Coins(), coins - 100);
    EXPECT_EQ(RowText(0, "buttonBuy/costText"), "107") << "the row's price follows the purchase";

    TapBuy(5);
    EXPECT_EQ(Play().GetCarData(1), nullptr);
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Not enough diamonds!"});
    Wallet().SetDiamonds(1000);
    TapBuy(5);
    ASSERT_NE(Play().GetCarData(1), nullptr);
    EXPECT_EQ(Play().GetCarData(1)->id, 6);
    EXPECT_EQ(Wallet().Diamonds(), 570);
    EXPECT_EQ(sSources.back(), "Cost_Car_6");

    Vornhal::ShopItem* above = Node(In(Row(6))).GetComponent<Vornhal::ShopItem>();
    above->OnClickBuy();
    EXPECT_EQ(Play().GetCarData(2), nullptr) << "above the purchase level nothing is bought";

    Wallet().SetCoins(1e9);
    for (int i = 2; i < 12; ++i)
        TapBuy(0);
    ASSERT_EQ(Play().GetEmptyPlace(), -1);
    const double full = Wallet().Coins();
    TapBuy(0);
    EXPECT_EQ(Toasts().back(), "There is no empty place!");
    EXPECT_EQ(Wallet().Coins(), full);

    Play().CheckMove(11, Vornhal::PlayService::RECYCLE);
    Wallet().SetCoins(10);
    TapBuy(0);
    EXPECT_EQ(Toasts().back(), "Not enough coins!");
    EXPECT_EQ(Play().GetCarData(11), nullptr);
    EXPECT_EQ(Showing(), main_testing::Names{"Shop"}) << "a shop purchase opens no free-coins offer";
}

} // namespace
