/*
 * Sends JSON command lines to an Application's driver and checks the JSON replies. The fixture
 * builds a small scene whose dialog opens by itself on the fifth frame, with a fake wall clock and
 * a fixed step of 0.1 s, so replies can be compared with exact frame numbers and times. Commands
 * within one test share the same application, so expected frame counts build on the commands
 * before them. The last test feeds a whole stream to HeadlessRunner instead of single lines.
 */
#include "engine/app/Application.h"
#include "engine/app/AutomationDriver.h"
#include "engine/app/FrameClock.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"

#include <gtest/gtest.h>

#include <sstream>

namespace engine {
namespace {

using nlohmann::json;

// Gives a node a text and marks it interactable, so find and tree have something to report.
class Caption : public Component {
public:
    std::string text;
    std::optional<std::string> DisplayedText() const override { return text; }
    std::optional<bool> Interactable() const override { return true; }
};

// Shows its object after a number of frames.
class Reveal : public Component {
public:
    // Not owned; it has to be set before the countdown reaches zero, because OnFrame uses it
    // unchecked.
    GameObject* target = nullptr;
    int frames = 0;

protected:
    void OnFrame(float) override
    {
        // Decrements before comparing, so a start of 5 fires in the fifth frame. Later frames go
        // below zero, so the target is activated once and a test may hide it again.
        if (--frames == 0)
            target->SetActive(true);
    }
};

class AutomationDriverTest : public ::testing::Test {
protected:
    AutomationDriverTest() : app(Parts())
    {
        GameObject& canvas = app.Objects().CreateObject("Canvas");
        GameObject& dialog = canvas.CreateChild("ShopDialog");
        dialog.SetActive(false);
        dialog.CreateChild("buttonBuy").AddComponent<Caption>().text = "Buy";
        // The countdown sits on the canvas, which stays active, and not on the dialog it has to
        // open.
        auto& reveal = canvas.AddComponent<Reveal>();
        reveal.target = &dialog;
        reveal.frames = 5;
    }
    static ApplicationParts Parts()
    {
        ApplicationParts parts;
        // A fixed start lets the tests compare whole timestamps.
        parts.wallClock = std::make_unique<FakeWallClock>(*ParseLocalDateTime("2026-12-24T10:00:00"));
        parts.fixedDelta = 0.1;
        return parts;
    }
    // A reply that is not valid JSON makes parse throw, which fails the test.
    json Run(const std::string& line) { return json::parse(app.Driver().ExecuteLine(line)); }

    Application app;
};

TEST_F(AutomationDriverTest, FramesAndWaitAdvanceTheGameClock)
{
    EXPECT_EQ(Run(R"({"cmd":"frames","n":3})").at("frame"), 3);
    // One second at 0.1 s a frame is 10 frames, so the count goes from 3 to 13 and the time to 1.3
    // s.
    const json waited = Run(R"({"cmd":"wait","seconds":1})");
    EXPECT_EQ(waited.at("frame"), 13);
    EXPECT_NEAR(waited.at("time").get<double>(), 1.3, 1e-9);
    EXPECT_FALSE(Run(R"({"cmd":"frames","n":-1})").at("ok"));
}

TEST_F(AutomationDriverTest, UntilRunsFramesUntilVisibleOrTimesOut)
{
    // The dialog opens in frame 5, after 0.5 s, well inside the 2 s limit.
    json reply = Run(R"({"cmd":"until","node":"Canvas/ShopDialog","visible":true,"timeout":2})");
    EXPECT_TRUE(reply.at("ok"));
    EXPECT_EQ(reply.at("frame"), 5);
    // Nothing hides the button again, so the wait uses up its 0.5 s: five more frames, from 5 to
    // 10.
    reply = Run(R"({"cmd":"until","node":"**/buttonBuy","visible":false,"timeout":0.5})");
    EXPECT_FALSE(reply.at("ok"));
    EXPECT_NE(reply.at("error").get<std::string>().find("timeout"), std::string::npos);
    EXPECT_EQ(reply.at("frame"), 10);
    // A node that does not exist counts as not visible.
    EXPECT_TRUE(Run(R"({"cmd":"until","node":"Canvas/Nothing","visible":false})").at("ok"));
}

TEST_F(AutomationDriverTest, FindByPathSuffixAndText)
{
    json reply = Run(R"({"cmd":"find","node":"**/buttonBuy"})");
    EXPECT_FALSE(reply.at("exists")) << "the suffix form matches active nodes only";
    // Five frames let Reveal open the dialog, which brings the button within reach of the suffix
    // form.
    Run(R"({"cmd":"frames","n":5})");
    reply = Run(R"({"cmd":"find","node":"**/ShopDialog/buttonBuy"})");
    EXPECT_TRUE(reply.at("exists"));
    EXPECT_EQ(reply.at("path"), "Canvas/ShopDialog/buttonBuy");
    EXPECT_EQ(reply.at("text"), "Buy");
    EXPECT_TRUE(reply.at("interactable"));
    EXPECT_EQ(reply.at("rect").size(), 4u);
    EXPECT_EQ(Run(R"({"cmd":"find","text":"Buy"})").at("path"), "Canvas/ShopDialog/buttonBuy");
    EXPECT_FALSE(Run(R"({"cmd":"find","text":"Sell"})").at("exists"));
}

TEST_F(AutomationDriverTest, TreeListsNamesFlagsAndTexts)
{
    // An empty node lists from the roots. Unlike a suffix search, the tree includes inactive nodes
    // and flags them.
    const json all = Run(R"({"cmd":"tree","node":""})");
    ASSERT_EQ(all.at("tree").size(), 1u);
    const json& dialog = all.at("tree")[0].at("children")[0];
    EXPECT_EQ(dialog.at("name"), "ShopDialog");
    EXPECT_FALSE(dialog.at("active"));
    EXPECT_EQ(dialog.at("children")[0].at("text"), "Buy");
    // A full path reaches the dialog although it is still hidden.
    EXPECT_EQ(Run(R"({"cmd":"tree","node":"Canvas/ShopDialog"})").at("tree")[0].at("name"), "ShopDialog");
    EXPECT_FALSE(Run(R"({"cmd":"tree","node":"Canvas/Nope"})").at("ok"));
}

TEST_F(AutomationDriverTest, ClockMovesTheFakeWallClockOnly)
{
    EXPECT_EQ(Run(R"({"cmd":"clock","advance":90})").at("now"), "2026-12-24T10:01:30");
    EXPECT_EQ(Run(R"({"cmd":"clock","set":"2027-01-01T00:00:00"})").at("now"), "2027-01-01T00:00:00");
    // Moving the wall clock runs no frames, so game time stands still.
    EXPECT_EQ(app.Clock().FrameCount(), 0u);
    EXPECT_FALSE(Run(R"({"cmd":"clock","set":"tomorrow"})").at("ok"));
    // The refused value left the clock where the last good command put it.
    EXPECT_EQ(FormatLocalDateTime(app.Wall().Now()), "2027-01-01T00:00:00");
    EXPECT_FALSE(Run(R"({"cmd":"clock","set":"9999-01-01T00:00:00"})").at("ok")) << "beyond what the clock holds";
    // A signed 64-bit count of nanoseconds from 1970 reaches about 292 years either way, which
    // gives the years 2262 and 1677. An advance past either end is clamped, while a set beyond it
    // is refused.
    EXPECT_EQ(Run(R"({"cmd":"clock","advance":1e300})").at("now").get<std::string>().substr(0, 5), "2262-")
        << "stops at the clock's end";
    EXPECT_EQ(Run(R"({"cmd":"clock","advance":-1e300})").at("now").get<std::string>().substr(0, 5), "1677-");
}

TEST_F(AutomationDriverTest, WallClockStandsStillUnlessItFollowsFrames)
{
    // Fifty frames pass here without moving the wall clock, as the fixture leaves
    // wallClockFollowsFrames alone.
    Run(R"({"cmd":"wait","seconds":5})");
    EXPECT_EQ(FormatLocalDateTime(app.Wall().Now()), "2026-12-24T10:00:00");

    ApplicationParts parts = Parts();
    parts.wallClockFollowsFrames = true;
    Application framed(std::move(parts));
    auto run = [&](const char* line) { return json::parse(framed.Driver().ExecuteLine(line)); };
    // Ten frames of 0.1 s move the wall clock by one second.
    run(R"({"cmd":"frames","n":10})");
    EXPECT_EQ(FormatLocalDateTime(framed.Wall().Now()), "2026-12-24T10:00:01");
    run(R"({"cmd":"wait","seconds":3600})");
    EXPECT_EQ(FormatLocalDateTime(framed.Wall().Now()), "2026-12-24T11:00:01")
        << "36000 frames of 0.1 s add up without drifting past a second";
    // The clock command still works on a clock that follows frames: 11:00:01 plus 59 s is
    // 11:01:00.
    EXPECT_EQ(run(R"({"cmd":"clock","advance":59})").at("now"), "2026-12-24T11:01:00");
}

TEST_F(AutomationDriverTest, StateProviderAndExtensionCommands)
{
    EXPECT_EQ(Run(R"({"cmd":"state"})"), (json{{"ok", true}, {"scene", ""}}));
    app.Driver().SetStateProvider([] { return json{{"coins", 100}}; });
    EXPECT_EQ(Run(R"({"cmd":"state"})").at("coins"), 100);
    // The driver knows the name tap but has no handler for it until one is registered.
    EXPECT_EQ(Run(R"({"cmd":"tap","node":"x"})"), (json{{"ok", false}, {"error", "not available"}}));
    app.Driver().Register("tap", [](const json& r) { return json{{"tapped", r.at("node")}}; });
    // The handler returns only its own fields; the driver adds ok and echoes the request's id.
    EXPECT_EQ(Run(R"({"cmd":"tap","node":"x","id":7})"), (json{{"ok", true}, {"tapped", "x"}, {"id", 7}}));
    // Without a node, r.at throws inside the handler.
    EXPECT_FALSE(Run(R"({"cmd":"tap"})").at("ok")) << "a handler's exception becomes an error reply";
}

TEST_F(AutomationDriverTest, BadInputGetsOneErrorLineEach)
{
    // In order: no JSON, no object, no cmd, an unknown cmd, a missing argument and an argument of
    // the wrong type.
    for (const char* line : {"not json", "[1,2]", R"({"n":1})", R"({"cmd":"fly"})", R"({"cmd":"focus"})",
                             R"({"cmd":"wait","seconds":"long"})"}) {
        const json reply = Run(line);
        EXPECT_FALSE(reply.at("ok")) << line;
        EXPECT_FALSE(reply.at("error").get<std::string>().empty()) << line;
    }
}

// Echoing or reading a value nested thousands deep would recurse once a level.
TEST_F(AutomationDriverTest, RefusesDeeplyNestedCommands)
{
    const std::string deep(70000, '[');
    // The three lines are a closed value, one that never closes, and bare brackets, so the depth
    // has to be noticed before the syntax error. The id is not echoed, since it is the deep value
    // itself.
    for (const std::string& line : {R"({"cmd":"frames","id":)" + deep + std::string(70000, ']') + "}",
                                    R"({"cmd":"frames","id":)" + deep, deep}) {
        const json reply = json::parse(app.Driver().ExecuteLine(line));
        EXPECT_FALSE(reply.at("ok"));
        EXPECT_EQ(reply.at("error"), "a command may nest at most 32 levels of arrays and objects");
        EXPECT_FALSE(reply.contains("id"));
    }
    // The command object is one level and the 31 arrays make 32, exactly the limit.
    const std::string fine = R"({"cmd":"frames","id":)" + std::string(31, '[') + std::string(31, ']') + "}";
    EXPECT_TRUE(json::parse(app.Driver().ExecuteLine(fine)).at("ok"));
}

TEST_F(AutomationDriverTest, RunnerAnswersEachLineAndStopsAtQuit)
{
    // The empty line and the one of spaces get no reply, and the command after quit is not run, so
    // three replies come out.
    std::istringstream in("{\"cmd\":\"frames\",\"n\":2}\n\n  \n{\"cmd\":\"focus\",\"on\":false}\n"
                          "{\"cmd\":\"quit\"}\n{\"cmd\":\"frames\"}\n");
    std::ostringstream out;
    EXPECT_EQ(HeadlessRunner(app, in, out).Run(), 0);
    // nlohmann::json writes its keys in alphabetical order, which makes comparing the raw text
    // reliable.
    EXPECT_EQ(out.str(), "{\"frame\":2,\"ok\":true,\"time\":0.2}\n{\"ok\":true}\n{\"ok\":true}\n");
    EXPECT_TRUE(app.Quitting());
    EXPECT_FALSE(app.Focused());
}

} // namespace
} // namespace engine
