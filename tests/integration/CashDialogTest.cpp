/*
 * Plays the cash dialog as a player would, with taps, typed text and keys, and checks what shows
 * on screen against the state of the dialog, the client and the server's accounts. Each test
 * starts the server, logs in and then opens the dialog, with 0 for the cash tab or 1 for the
 * invite tab. Replies and pictures arrive some frames later, so Pump runs the game until a
 * condition holds. Refusals made by the dialog itself are read right after the tap instead.
 */
#include "CashDialogFixture.h"

#include "engine/app/Clipboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextInput.h"

#include "game/backend/HttpHelper.h"
#include "game/data/Texts.h"
#include "game/foundation/TimeHelper.h"
#include "game/ui/cash/CountryItem.h"
#include "game/ui/cash/ProductItem.h"
#include "game/ui/cash/ShotcutMannager.h"

using namespace cash_testing;
using Vornhal::CashDialog;
using Vornhal::Tr;
using Vornhal::HttpHelper;

namespace {

// Compared with HttpHelper::SpriteKey of a picture's URL, this tells whether a download has
// reached the node or the template's picture still stands. The node must carry an Image, as the
// component is used unchecked.
std::string Sprite(engine::GameObject& node)
{
    return node.GetComponent<engine::Image>()->SpriteKey();
}

} // namespace

TEST_F(CashDialogTest, TheCashTabListsCountriesAndProductsWithTheirPicturesAndTheChooserDropsDown)
{
    StartServer();
    Login();
    CashDialog& dialog = Open(0);
    const json state = dialog.State();
    EXPECT_EQ(state.at("tab"), "cash");
    EXPECT_EQ(state.at("countries"), json::array({"Ten", "Nine"})) << "sorted by weigh as text";
    EXPECT_EQ(state.at("products"), json::parse(R"([{"name":"$1","cost":100},{"name":"$5","cost":500},{"name":"$10","cost":1000}])"));
    EXPECT_EQ(state.at("country"), "Ten") << "the first country is chosen";
    EXPECT_TRUE(Active("cashRoot"));
    EXPECT_FALSE(Active("inviteRoot"));
    EXPECT_FALSE(Active("countryList"));
    EXPECT_EQ(Text("textTitle"), "Cash Out");
    EXPECT_EQ(Text("textPayoutNote"),
              "Payouts are handled by the backend service this game is connected to (127.0.0.1:" + std::to_string(mPort) + ").");

    engine::GameObject& chosenFlag = *Node("selectedCountry").FindDescendant("iconFlag");
    engine::GameObject& product0 = *Node("ProductItem0").FindDescendant("iconProduct");
    engine::GameObject& product1 = *Node("ProductItem1").FindDescendant("iconProduct");
    const std::string tenFlag = HttpHelper::SpriteKey(PictureUrl("/flags/ten.png"));
    // Waits for all the pictures together. The check of ProductItem2 comes after it on purpose:
    // with the others loaded, its template picture is less likely to be just a download still on
    // its way.
    ASSERT_TRUE(Pump([&] {
        return Sprite(chosenFlag) == tenFlag && Sprite(product0) == HttpHelper::SpriteKey(PictureUrl("/products/one.png")) &&
               Sprite(product1) == HttpHelper::SpriteKey(PictureUrl("/products/five.png"));
    }));
    EXPECT_EQ(Sprite(*Node("ProductItem2").FindDescendant("iconProduct")), "UI/cash") << "no picture: the template's";

    // The rows of the hidden chooser load their flags once it opens.
    engine::GameObject& nineFlag = *Node("CountryItem1").FindDescendant("iconFlag");
    // Still the template's flag although the visible pictures are in, which shows that a hidden
    // row has not loaded its own.
    EXPECT_EQ(Sprite(nineFlag), "UI/flag");
    Tap("selectedCountry");
    EXPECT_TRUE(Active("countryList"));
    EXPECT_TRUE(Active("drawMask"));
    ASSERT_TRUE(Pump([&] { return Sprite(nineFlag) == HttpHelper::SpriteKey(PictureUrl("/flags/nine.png")); }));
    Tap("CountryItem1");
    EXPECT_EQ(dialog.State().at("country"), "Nine");
    EXPECT_FALSE(Active("countryList")) << "a choice closes the chooser";
    EXPECT_FALSE(Active("drawMask"));
    ASSERT_TRUE(Pump([&] { return Sprite(chosenFlag) == HttpHelper::SpriteKey(PictureUrl("/flags/nine.png")); }));

    // A press on the mask closes it without a choice; a tap on the chosen row closes it too.
    Tap("selectedCountry");
    TapAt({360, 300}); // the mask, above the dropped-down list
    EXPECT_FALSE(Active("countryList"));
    EXPECT_EQ(dialog.State().at("country"), "Nine");
    Tap("selectedCountry");
    // Nine is already the chosen country, so this tap can only close the list.
    Tap("CountryItem1");
    EXPECT_FALSE(Active("countryList"));
    EXPECT_EQ(dialog.State().at("country"), "Nine");

    // Rows are made once: another opening keeps them.
    Vornhal::DialogManager::Instance()->HideDialog(Vornhal::DialogID::Cash);
    // The reference from the first opening is read again below, so the dialog object has to
    // outlive HideDialog.
    Open(0);
    EXPECT_EQ(dialog.State().at("countries").size(), 2u);
    EXPECT_EQ(dialog.State().at("products").size(), 3u);
}

// Follows one balance through both kinds of refusal: first the dialog's own, for too few diamonds
// or an empty field, then the server's, once the client's balance no longer matches the real one.
TEST_F(CashDialogTest, AnUnaffordableProductIsRefusedAndAnAffordableOneIsWithdrawn)
{
    StartServer();
    Vornhal::Pelmora& client = Login();
    // 499.5 and the later 0.5 are exact in binary, so their sum is exactly 500 and the label can
    // be compared as text.
    Credit(client, 499.5); // half a diamond short of the $5
    CashDialog& dialog = Open(0);
    EXPECT_EQ(Text("textDiamonds"), "499.5");
    Tap("ProductItem1/buttonBuy");
    EXPECT_EQ(LastToast(), "Not enough diamonds.");
    EXPECT_FALSE(Active("withdrawRoot"));
    Credit(client, 0.5);
    // Waiting for the label makes sure the credit has reached the dialog before the next purchase
    // is tried.
    ASSERT_TRUE(Pump([&] { return Text("textDiamonds") == "500"; }));

    // A second product in the same opening shows its own name, price and picture.
    Tap("ProductItem0/buttonBuy");
    ASSERT_TRUE(Active("withdrawRoot"));
    EXPECT_FALSE(Active("toggleRoot"));
    EXPECT_FALSE(Active("cashRoot"));
    EXPECT_EQ(Text("textTitle"), "Withdraw");
    // The same node serves every product the form shows. Keeping the reference lets the later wait
    // prove that the $5 picture replaces the $1 one.
    engine::GameObject& picture = *Node("selectedProduct").FindDescendant("iconProduct");
    ASSERT_TRUE(Pump([&] { return Sprite(picture) == HttpHelper::SpriteKey(PictureUrl("/products/one.png")); }));
    Tap("buttonClose");
    EXPECT_FALSE(Active("withdrawRoot")) << "the close button leaves the form first";
    EXPECT_TRUE(Active("cashRoot"));
    EXPECT_TRUE(Vornhal::DialogManager::Instance()->IsShowing(Vornhal::DialogID::Cash));
    Tap("ProductItem1/buttonBuy");
    EXPECT_EQ(dialog.State().at("product"), "$5");
    auto* form = Node("selectedProduct").GetComponent<Vornhal::ProductItem>();
    EXPECT_EQ(form->Product().name, "$5");
    EXPECT_EQ(Node("selectedProduct").FindDescendant("textName")->GetComponent<engine::Label>()->Text(), "$5");
    EXPECT_EQ(Node("selectedProduct").FindDescendant("textPrice")->GetComponent<engine::Label>()->Text(), "500");
    ASSERT_TRUE(Pump([&] { return Sprite(picture) == HttpHelper::SpriteKey(PictureUrl("/products/five.png")); }));
    EXPECT_EQ(Text("textCountry"), "Ten");
    ASSERT_TRUE(Pump([&] { return Sprite(Node("iconCountry")) == HttpHelper::SpriteKey(PictureUrl("/flags/ten.png")); }));

    // Both fields are empty here, and the toast names the e-mail: the fields are checked in order,
    // and the first empty one stops the request.
    Tap("buttonWithdraw");
    EXPECT_EQ(LastToast(), "Please enter your e-mail address.");
    Type("inputEmail", "player@example.com");
    Tap("buttonWithdraw");
    EXPECT_EQ(LastToast(), "Please enter your phone number.");
    Type("inputPhone", "+1 555 0100");
    Tap("buttonWithdraw");
    // Read before any Pump, while the reply is still outstanding; after the reply the button may
    // be enabled again.
    EXPECT_FALSE(Node("buttonWithdraw").GetComponent<engine::Button>()->IsInteractable()) << "one request at a time";
    Tap("buttonWithdraw"); // a second tap while the first is on its way sends nothing
    // The $5 costs 500 and the balance is 500, so exactly 0 remains. Toast and balance are awaited
    // together, so the test does not depend on which comes first.
    ASSERT_TRUE(Pump([&] { return LastToast() == "Success." && client.CurrencyAmount == 0; }));
    EXPECT_FALSE(Active("withdrawRoot"));
    EXPECT_TRUE(Active("toggleRoot"));
    EXPECT_TRUE(Active("cashRoot"));
    ASSERT_TRUE(Pump([&] { return Text("textDiamonds") == "0"; })) << "the diamonds fall on screen";
    // The accounts listing is the server's side of the story: the withdrawal was recorded there,
    // not just subtracted in the client.
    EXPECT_NE(Accounts().find("pending=1"), std::string::npos) << Accounts();

    // The server refuses a withdrawal past the balance: the form stays, with its texts.
    client.CurrencyAmount = 1000;
    Tap("ProductItem2/buttonBuy");
    // Nothing is typed this time: the e-mail and phone number are still in the form from the first
    // withdrawal, so the request goes out at once.
    Tap("buttonWithdraw");
    ASSERT_TRUE(Pump([&] { return LastToast() == Tr(CashDialog::ERROR_TEXT); }));
    EXPECT_TRUE(Active("withdrawRoot"));
    EXPECT_EQ(Node("inputEmail").GetComponent<engine::TextInput>()->Text(), "player@example.com");
    EXPECT_TRUE(Node("buttonWithdraw").GetComponent<engine::Button>()->IsInteractable());
    EXPECT_NE(Accounts().find("pending=1"), std::string::npos);
}

// The back key closes what lies on top first: the country chooser, then the withdrawal form,
// then the dialog.
TEST_F(CashDialogTest, TheBackKeyClosesTheChooserThenTheFormThenTheDialog)
{
    StartServer();
    Vornhal::Pelmora& client = Login();
    // Exactly the price of the $5, without which its form would not open.
    Credit(client, 500);
    Open(0);
    Tap("selectedCountry");
    ASSERT_TRUE(Active("countryList"));
    Key("Escape");
    EXPECT_FALSE(Active("countryList"));
    EXPECT_FALSE(Active("drawMask"));
    EXPECT_TRUE(Vornhal::DialogManager::Instance()->IsShowing(Vornhal::DialogID::Cash));
    Tap("ProductItem1/buttonBuy");
    ASSERT_TRUE(Active("withdrawRoot"));
    Key("Escape");
    EXPECT_FALSE(Active("withdrawRoot"));
    EXPECT_TRUE(Active("cashRoot"));
    EXPECT_TRUE(Vornhal::DialogManager::Instance()->IsShowing(Vornhal::DialogID::Cash));
    Key("Escape");
    EXPECT_FALSE(Vornhal::DialogManager::Instance()->IsShowing(Vornhal::DialogID::Cash));
}

// Covers the checks made before a request is built. The balance of 1000 is well above the 100 of
// the first product, so a lack of diamonds can't be the reason for either refusal.
TEST_F(CashDialogTest, AnIdThatIsNotADecimalIntegerOrNoCountrySendsNothing)
{
    // With false the country list comes back empty, yet the products are still there to buy.
    StartServer(false);
    Vornhal::Pelmora& client = Login();
    Credit(client, 1000);
    CashDialog& dialog = Open(0);
    EXPECT_EQ(dialog.State().at("countries"), json::array());
    // No choice is reported as null, not as an empty name.
    EXPECT_TRUE(dialog.State().at("country").is_null());
    Tap("ProductItem0/buttonBuy");
    ASSERT_TRUE(Active("withdrawRoot"));
    EXPECT_EQ(Text("textCountry"), "");
    Type("inputEmail", "player@example.com");
    Type("inputPhone", "+1 555 0100");
    Tap("buttonWithdraw");
    EXPECT_EQ(LastToast(), Tr(CashDialog::ERROR_TEXT)) << "no country chosen";
    EXPECT_TRUE(Active("withdrawRoot"));

    // A product id that is no decimal integer (given a country) is refused the same way.
    Vornhal::RespCountry country;
    // A valid id, so that the product's id is the only thing left to refuse.
    country.id = "2";
    country.name = "Ten";
    // Set directly on the item, since the empty chooser has no row to tap.
    Node("selectedCountry").GetComponent<Vornhal::CountryItem>()->SetCountry(country);
    auto* form = Node("selectedProduct").GetComponent<Vornhal::ProductItem>();
    Vornhal::RespProduct product = form->Product();
    // Begins with digits on purpose: a parser that stops at the first other character would read
    // 11 and accept it.
    product.id = "11x";
    form->SetProduct(product);
    Tap("buttonWithdraw");
    EXPECT_EQ(LastToast(), Tr(CashDialog::ERROR_TEXT));
    // Gives a request sent by mistake the time to reach the server before the balance and the
    // pending count are read.
    mGame->Frames(30);
    EXPECT_EQ(client.CurrencyAmount, 1000);
    EXPECT_NE(Accounts().find("pending=0"), std::string::npos) << Accounts();
}

// Two accounts take part: "b" is the inviter and "a" enters the code. The texts promise 50
// diamonds to the inviter and 20 to the one who enters a code, and the end of the test finds both
// amounts.
TEST_F(CashDialogTest, TheInviteTabTakesAnotherPlayersCodeOnceAndNeverOurOwn)
{
    StartServer();
    // "b" logs in first so that its code exists on the server before "a" enters it. The code is
    // copied, as the next login changes the current player.
    const std::string other = Login("b").UserInfo.inviteCode;
    ASSERT_FALSE(other.empty());
    Vornhal::Pelmora& client = Login("a");
    const std::string own = client.UserInfo.inviteCode;
    CashDialog& dialog = Open(1);
    EXPECT_EQ(dialog.State().at("tab"), "invite");
    EXPECT_TRUE(Active("inviteRoot"));
    EXPECT_FALSE(Active("cashRoot"));
    EXPECT_EQ(Text("textTitle"), "Invite Friends");
    EXPECT_EQ(Text("inviteCode"), own);
    EXPECT_EQ(Text("invitePath"), "https://parkfuse.invalid/invite?code=" + own);
    EXPECT_EQ(Text("inviteCount"), "0");
    EXPECT_EQ(Text("totalReward"), "0");
    EXPECT_EQ(Text("invitorReward"), "<size=30>Get <size=44>50</size></size>");
    EXPECT_EQ(Text("inputReward"), "Enter a referral code to get 20 diamonds");
    EXPECT_TRUE(Active("invitorField"));

    Tap("buttonCopyCode");
    EXPECT_EQ(LastToast(), "Copied to the clipboard");
    EXPECT_EQ(engine::Clipboard::Of(mGame->App()).GetText(), own);
    Tap("buttonCopyUrl");
    EXPECT_EQ(engine::Clipboard::Of(mGame->App()).GetText(), "https://parkfuse.invalid/invite?code=" + own);
    Tap("buttonShare");
    // The expected text comes from ShareText itself, so this checks that the button copies it, not
    // how it is worded.
    EXPECT_EQ(engine::Clipboard::Of(mGame->App()).GetText(), Vornhal::Pelmora::ShareText(client.UserInfo));

    Tap("buttonInputInvitor");
    EXPECT_EQ(LastToast(), "Please enter an invitation code.");
    Type("inputInvitor", own);
    Tap("buttonInputInvitor");
    EXPECT_EQ(LastToast(), "You can't invite yourself.");
    // Lets a request sent by mistake arrive first; "from=-" then shows that the account still has
    // no inviter.
    mGame->Frames(10);
    EXPECT_NE(Accounts().find("invite=" + own + " from=-"), std::string::npos) << "nothing was sent";

    // Replaces our own code, which the refused try left in the field.
    Node("inputInvitor").GetComponent<engine::TextInput>()->SetText(other);
    Tap("buttonInputInvitor");
    ASSERT_TRUE(Pump([&] { return LastToast() == "Success!"; }));
    EXPECT_FALSE(Active("invitorField"));
    ASSERT_TRUE(Pump([&] { return client.CurrencyAmount == 20; })) << "the reward for the inviter's code";
    EXPECT_NE(Accounts().find("invite=" + own + " from=" + other), std::string::npos) << Accounts();

    // Every later opening keeps the field hidden: the invitation data now holds the code.
    Vornhal::DialogManager::Instance()->HideDialog(Vornhal::DialogID::Cash);
    Open(1);
    ASSERT_TRUE(Pump([&] { return client.UserInfo.fromInviteCode == other; }));
    // A field that stays hidden can't be waited for, so a few frames run after the data arrives to
    // let the dialog act on it.
    mGame->Frames(5);
    EXPECT_FALSE(Active("invitorField"));

    // The inviter sees the invitation counted.
    Login("b");
    // One invitation at 50 diamonds gives a total of 50.
    Open(1);
    EXPECT_EQ(Text("inviteCount"), "1");
    EXPECT_EQ(Text("totalReward"), "50");
}

// The wait is 300 seconds from registration: 250 elapsed leave 00:50, 299 leave 00:01, and 300
// turn the text to GET. The test moves RegisterTime back instead of waiting.
TEST_F(CashDialogTest, TheGiftCountsDownFromRegistrationToGet)
{
    StartServer();
    Vornhal::Pelmora& client = Login();
    // Set before opening, because the first text is worked out as the tab opens.
    client.RegisterTime = Vornhal::TimeHelper::NowDate().AddSeconds(-250);
    CashDialog& dialog = Open(1);
    EXPECT_EQ(Text("textTime"), "00:50");
    EXPECT_FALSE(Node("buttonGet").GetComponent<engine::Button>()->IsInteractable());
    client.RegisterTime = client.RegisterTime.AddSeconds(-49);
    mGame->Frames(70); // a little over a second: one step of the countdown
    EXPECT_EQ(Text("textTime"), "00:01");
    client.RegisterTime = client.RegisterTime.AddSeconds(-1);
    mGame->Frames(70);
    EXPECT_EQ(Text("textTime"), "GET");
    EXPECT_TRUE(Node("buttonGet").GetComponent<engine::Button>()->IsInteractable());
    EXPECT_EQ(dialog.timer, -1) << "the countdown stops for good";
    // A registration of just now would put the full wait back on the label if the countdown still
    // ran, so GET must stay.
    client.RegisterTime = Vornhal::TimeHelper::NowDate();
    mGame->Frames(70);
    EXPECT_EQ(Text("textTime"), "GET");

    Tap("buttonGet");
    EXPECT_EQ(dialog.State().at("tab"), "cash") << "the gift is cashed out from the cash tab";
}

TEST_F(CashDialogTest, WithoutInvitationDataTheInviteTabEndsOnTheCashTab)
{
    StartServer();
    Vornhal::Pelmora& client = Login();
    client.UserInfoLoaded = false; // as after a failed user-info reply
    // Stopped only after the login, which needs it. From here on, asking for the missing
    // invitation data has to fail.
    ASSERT_EQ(mServer.Terminate(), 0);
    CashDialog& dialog = Open(1);
    // The invite tab stays hidden while its data is missing, even before the error arrives.
    EXPECT_FALSE(Active("inviteRoot"));
    ASSERT_TRUE(Pump([&] { return LastToast() == Tr(CashDialog::ERROR_TEXT); }));
    EXPECT_EQ(dialog.State().at("tab"), "cash");
    EXPECT_TRUE(Active("cashRoot"));
    EXPECT_FALSE(Active("inviteRoot"));
    EXPECT_EQ(dialog.State().at("products").size(), 3u) << "the lists kept from the login";
}

// Checks the saved file by its size and colour, then that the capture leaves the scene as it was,
// and last that names reaching outside the folder are refused.
TEST_F(CashDialogTest, TheInvitationPictureIsCapturedIntoTheDataFolder)
{
    StartServer();
    Vornhal::Pelmora& client = Login();
    Open(1);
    Vornhal::ShotcutMannager* capture = Vornhal::ShotcutMannager::Instance();
    ASSERT_NE(capture, nullptr);
    const auto file = mDir / "a" / "invite.png";
    // The capture is a routine that goes on from frame to frame, so the game must keep running
    // until the handle reports it done.
    auto handle = capture->StartRoutine(capture->CaptureInvite("invite"));
    ASSERT_TRUE(Pump([&] { return handle.IsDone(); }));
    ASSERT_TRUE(std::filesystem::exists(file));
    SDL_Surface* picture = IMG_Load(file.string().c_str());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->w, 600);
    EXPECT_EQ(picture->h, 800);
    // The top middle of the picture is the card's orange: the panel was shown for the capture.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    // RGBA32 fixes the byte order as red, green, blue, alpha. Row 20 is reached through the pitch,
    // as rows may be padded, and column 300 is the middle of the 600 pixels, at 4 bytes each.
    const auto* pixel = static_cast<const Uint8*>(rgba->pixels) + 20 * rgba->pitch + 300 * 4;
    EXPECT_NEAR(pixel[0], 0xFF, 8);
    EXPECT_NEAR(pixel[1], 0x8A, 8);
    EXPECT_NEAR(pixel[2], 0x3D, 8);
    // The conversion made a second surface, so both have to be freed.
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(picture);
    EXPECT_EQ(Node("textCode").GetComponent<engine::Label>()->Text(), client.UserInfo.inviteCode);
    // The panel and its canvas are hidden again after the capture, while the label keeps the code
    // written for it.
    EXPECT_FALSE(Node("invitePanel").ActiveInHierarchy());
    EXPECT_FALSE(Node("canvas").ActiveSelf());

    // A parent path, a subfolder and an empty name: each routine must end within two frames.
    for (const char* bad : {"../escape", "sub/invite", ""}) {
        auto refused = capture->StartRoutine(capture->CaptureInvite(bad));
        mGame->Frames(2);
        EXPECT_TRUE(refused.IsDone()) << bad;
    }
    // Where "../escape" would land when taken from the "a" folder.
    EXPECT_FALSE(std::filesystem::exists(mDir / "escape.png"));
}
