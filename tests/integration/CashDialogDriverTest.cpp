/*
 * Plays the cash screen in a separate game process, steered by JSON commands over its input and
 * output, against the fixture's server. DriverSession sends one line and reads one line per
 * command, and the test builds taps, typing and waits on that exchange. A first session exists to
 * obtain another player's invite code; the second earns 500 diamonds, withdraws them, enters codes
 * and waits for the gift. The steps depend on each other, because each amount checked follows from
 * what was earned or spent before it.
 */
#include "CashDialogFixture.h"

#include "support/TutorialScript.h"
#include "support/LiveProcess.h"

#include <algorithm>

using namespace cash_testing;

namespace {

// One run of the real game, headless, through its driver, against the server on `port`.
class DriverSession {
public:
    // "--script -" makes the game take its commands from standard input. A fixed time step and
    // seed make runs repeatable.
    DriverSession(const std::filesystem::path& data, int port)
        : mGame(PARKFUSE_BIN_DIR "/parkfuse",
                {"--headless", "--script", "-", "--data-dir", data.string(), "--backend",
                 "http://127.0.0.1:" + std::to_string(port), "--dt", "0.05", "--seed", "3"})
    {
        EXPECT_TRUE(mGame.Started());
    }
    // The answer to quit is read before the process member is destroyed, which gives the game the
    // chance to end by itself.
    ~DriverSession()
    {
        if (mGame.Started()) {
            mGame.SendLine(R"({"cmd":"quit"})");
            mGame.ReadLine();
        }
    }
    DriverSession(const DriverSession&) = delete;
    DriverSession& operator=(const DriverSession&) = delete;

    // Commands and replies stay paired only if each sent line is followed by one read; a skipped
    // read would shift every later answer by one.
    json Ask(const json& command)
    {
        mGame.SendLine(command.dump());
        const std::string line = mGame.ReadLine();
        // With exceptions off, bad text becomes a discarded value instead of throwing. It fails
        // the check below, and the caller gets an empty object.
        json reply = json::parse(line, nullptr, false);
        EXPECT_TRUE(reply.is_object() && reply.value("ok", false)) << command.dump() << " -> " << line;
        return reply.is_object() ? reply : json::object();
    }
    json Tap(const std::string& node) { return Ask({{"cmd", "tap"}, {"node", "**/" + node}}); }
    void Wait(double seconds) { Ask({{"cmd", "wait"}, {"seconds", seconds}}); }
    json State() { return Ask({{"cmd", "state"}}); }
    std::string Text(const std::string& node) { return Ask({{"cmd", "find"}, {"node", "**/" + node}}).value("text", ""); }
    void Type(const std::string& node, const std::string& text)
    {
        Ask({{"cmd", "type"}, {"node", "**/" + node}, {"text", text}});
    }
    void Screenshot(const std::filesystem::path& file) { Ask({{"cmd", "screenshot"}, {"path", file.string()}}); }
    // Waits until the state's `pointer` has `value`, or `seconds` of game time pass.
    json WaitFor(const json::json_pointer& pointer, const json& value, double seconds = 10)
    {
        json state;
        // The state is checked before the first wait. The default of 10 seconds gives 21 looks, at
        // 0, 0.5 and so on up to 10.
        for (double waited = 0; waited <= seconds; waited += 0.5) {
            state = State();
            // Parts of the state may be absent for now, for example before a dialog is open, so
            // presence is tested before the value.
            if (state.contains(pointer) && state.at(pointer) == value)
                return state;
            Wait(0.5);
        }
        ADD_FAILURE() << pointer.to_string() << " never became " << value.dump() << ": " << state.dump();
        return state;
    }
    void ToMain() { Ask({{"cmd", "until"}, {"node", "**/BottomBar"}, {"visible", true}, {"timeout", 15}}); }

private:
    testing_support::LiveProcess mGame;
};

// The text must match a whole toast exactly; a part of one is not enough.
bool HasToast(const json& state, const std::string& text)
{
    const auto& toasts = state.at("toasts");
    return std::find(toasts.begin(), toasts.end(), text) != toasts.end();
}

} // namespace

// The issue's walk through both tabs: choose a country, refuse an unaffordable product, withdraw
// an affordable one and see the diamonds fall, enter our own code and another player's, copy ours.
TEST_F(CashDialogTest, ThroughTheDriverBothTabsAndTheFormWork)
{
    StartServer();
    std::string otherCode;
    {
        // This player has its own data folder and so its own account. The block ends the process
        // as soon as the code is known.
        DriverSession other(mDir / "b", mPort);
        other.ToMain();
        other.Wait(1);
        // The first player's tutorial opens the screen: two cars, their merge, the car onto the track.
        for (const json& command : testing_support::TutorialCommands())
            other.Ask(command);
        other.Tap("buttonInvite");
        other.Wait(1);
        otherCode = other.Text("inviteCode");
    }
    ASSERT_FALSE(otherCode.empty());

    DriverSession game(mDir / "a", mPort);
    game.ToMain();
    game.Wait(1);
    // Two cars merged into a level-2 car pay its 500 diamonds, counted by the server.
    for (const json& command : testing_support::TutorialCommands())
        game.Ask(command); // its merge is the level-up, its end the car onto the track
    // The server's amount is awaited, not just the shown one, because the withdrawal below is paid
    // from it. The dialog list must then be empty before the next tap.
    game.WaitFor("/backend/currencyAmount"_json_pointer, 500.0);
    game.WaitFor("/dialogs"_json_pointer, json::array());

    game.Tap("buttonCash");
    // The seed lists these products as $5, $10, $1, so this also checks that they are shown by
    // rising cost.
    json state = game.WaitFor("/cash/products"_json_pointer,
                              json::parse(R"([{"name":"$1","cost":100},{"name":"$5","cost":500},{"name":"$10","cost":1000}])"));
    EXPECT_EQ(state.at("dialogs"), json::array({"Cash"}));
    EXPECT_EQ(state.at("cash").at("tab"), "cash");
    // The sort keys are text: "10" comes before "9", which puts Ten first.
    EXPECT_EQ(state.at("cash").at("countries"), json::array({"Ten", "Nine"}));
    game.Wait(0.5); // the pictures arrive
    game.Screenshot(mDir / "cash.png");

    game.Tap("selectedCountry");
    EXPECT_EQ(game.State().at("cash").at("chooserOpen"), true);
    game.Wait(0.5);
    game.Screenshot(mDir / "chooser.png");
    // Items count from 0, so this is the second country, Nine.
    game.Tap("CountryItem1");
    state = game.State();
    EXPECT_EQ(state.at("cash").at("country"), "Nine");
    EXPECT_EQ(state.at("cash").at("chooserOpen"), false);

    // Item 2 is $10 at 1000 diamonds, and the player holds 500.
    game.Tap("ProductItem2/buttonBuy");
    state = game.State();
    EXPECT_TRUE(HasToast(state, "Not enough diamonds.")) << state.at("toasts");
    EXPECT_EQ(state.at("cash").at("withdrawing"), false);

    // Item 1 costs exactly the 500 diamonds held, so the balance must end at 0.
    game.Tap("ProductItem1/buttonBuy");
    EXPECT_EQ(game.State().at("cash").at("product"), "$5");
    game.Type("inputEmail", "player@example.com");
    game.Type("inputPhone", "+1 555 0100");
    game.Wait(0.3);
    game.Screenshot(mDir / "form.png");
    game.Tap("buttonWithdraw");
    state = game.WaitFor("/diamonds"_json_pointer, 0.0);
    EXPECT_TRUE(HasToast(state, "Success.")) << state.at("toasts");
    EXPECT_EQ(state.at("cash").at("withdrawing"), false);
    EXPECT_EQ(game.Text("textDiamonds"), "0");
    // The server's own listing confirms that the withdrawal was recorded there and not merely
    // shown by the game.
    EXPECT_NE(Accounts().find("pending=1"), std::string::npos) << Accounts();

    game.Tap("toggleInvite");
    game.Wait(0.5);
    const std::string ownCode = game.Text("inviteCode");
    ASSERT_FALSE(ownCode.empty());
    EXPECT_NE(ownCode, otherCode);
    EXPECT_EQ(game.State().at("cash").at("invitorField"), true);
    game.Screenshot(mDir / "invite.png");

    game.Type("inputInvitor", ownCode);
    game.Tap("buttonInputInvitor");
    state = game.State();
    EXPECT_TRUE(HasToast(state, "You can't invite yourself.")) << state.at("toasts");
    game.Wait(2); // the toast goes
    game.Ask({{"cmd", "key"}, {"key", "Backspace"}});
    // The tap puts the focus back on the field, then one Backspace per character removes the old
    // code before the other is typed.
    game.Tap("inputInvitor");
    for (std::size_t i = 0; i < ownCode.size(); ++i)
        game.Ask({{"cmd", "key"}, {"key", "Backspace"}});
    game.Type("inputInvitor", otherCode);
    game.Tap("buttonInputInvitor");
    // The field disappears once the code has been accepted.
    state = game.WaitFor("/cash/invitorField"_json_pointer, false);
    EXPECT_TRUE(HasToast(state, "Success!")) << state.at("toasts");
    // The withdrawal left 0, so the 20 comes entirely from the seed's fillInviteRewardAmount.
    game.WaitFor("/backend/currencyAmount"_json_pointer, 20.0);

    game.Tap("buttonCopyCode");
    EXPECT_TRUE(HasToast(game.State(), "Copied to the clipboard"));

    // The gift counts down from registration, on the device clock, which runs with the game: the
    // clock jumps 250 s, and then the rest.
    state = game.State();
    EXPECT_EQ(state.at("cash").at("getEnabled"), false);
    // Reads a text of the form MM:SS: "04:37" gives 4 * 60 + 37 = 277.
    const auto seconds = [](const std::string& text) { return std::stoi(text.substr(0, 2)) * 60 + std::stoi(text.substr(3, 2)); };
    const int left = seconds(state.at("cash").at("timeText").get<std::string>());
    // More than 255 seconds must remain, or the jump of 250 and the wait after it could reach the
    // end of the countdown.
    ASSERT_GT(left, 255) << "a few seconds of play since the registration";
    game.Ask({{"cmd", "clock"}, {"advance", 250}});
    game.Wait(1.5);
    // The jump and the wait take 251.5 seconds together. From 290 the text must then show 38 to
    // 40, which leaves room for rounding to whole seconds.
    const std::string shown = game.State().at("cash").at("timeText");
    EXPECT_GE(seconds(shown), left - 252) << shown;
    EXPECT_LE(seconds(shown), left - 250) << shown;
    game.Ask({{"cmd", "clock"}, {"advance", seconds(shown)}});
    state = game.WaitFor("/cash/timeText"_json_pointer, "GET", 3);
    EXPECT_EQ(state.at("cash").at("getEnabled"), true);

    // A minimum size catches screenshots that are empty or nearly blank without comparing pixels.
    for (const char* shot : {"cash.png", "chooser.png", "form.png", "invite.png"})
        EXPECT_GT(std::filesystem::file_size(mDir / shot), 20000u) << shot;
    // The temporary folder goes with the fixture, so the pictures are kept only when this variable
    // names a folder, which must already exist.
    if (const char* keep = std::getenv("PARKFUSE_KEEP_SHOTS"))
        for (const char* shot : {"cash.png", "chooser.png", "form.png", "invite.png"})
            std::filesystem::copy_file(mDir / shot, std::filesystem::path(keep) / shot,
                                       std::filesystem::copy_options::overwrite_existing);
}
