/*
 * Exercises the UI helpers on a live object tree with a headless view: the red tag, greying,
 * screen capture, click listeners, opacity and pointer hits. The fixture supplies one canvas, and
 * the tests hang children and components on it and then read the resulting state back. Capture and
 * pointer tests also run frames first, since the capture is a routine and needs the scheduler to
 * move on. PngSize reads the captured file independently of the engine.
 */
#include "support/GameApp.h"

#include "engine/app/ViewSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/foundation/UIExt.h"
#include "game/foundation/UIHelper.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Vornhal;

namespace {

class UIViewHelpersTest : public ::testing::Test {
protected:
    UIViewHelpersTest()
    {
        app->AddSystem(engine::ViewSystem::CreateHeadless(app.App()));
        canvas = &app->Objects().CreateObject("Canvas");
        // The anchors span 0 to 1 on both axes and the size is zero, so the canvas takes its
        // extent from its surroundings.
        canvas->Transform().SetAnchors({0.f, 0.f}, {1.f, 1.f});
        canvas->Transform().SetSize({0.f, 0.f});
        scaler = &canvas->AddComponent<engine::CanvasScaler>();
    }

    game_testing::GameApp app;
    engine::GameObject* canvas = nullptr;
    engine::CanvasScaler* scaler = nullptr;
};

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // The buffer starts zeroed, so a file that cannot be opened gives a size of 0 by 0 and fails
    // the comparison instead of reading stray memory.
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    // PNG stores numbers with the highest byte first. Width sits at byte 16 and height at byte 20,
    // after the 8-byte signature and the length and type of the header chunk. A width of 200 is
    // the bytes 0, 0, 0, 200.
    auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    return {be(16), be(20)};
}

} // namespace

TEST_F(UIViewHelpersTest, RedTagIsMadeOnceAndShownOrHidden)
{
    engine::GameObject& anchor = canvas->CreateChild("Anchor");
    UIHelper::ShowRedTag(anchor, false, {});
    EXPECT_EQ(anchor.ChildCount(), 0u) << "hiding a missing dot makes none";
    UIHelper::ShowRedTag(anchor, true, {-20.f, 0.f});
    // The second call finds the existing tag and ignores the new offset, which is why the position
    // checked below is still (-20, 0).
    UIHelper::ShowRedTag(anchor, true, {5.f, 5.f});
    ASSERT_EQ(anchor.ChildCount(), 1u);
    engine::GameObject& tag = anchor.Child(0);
    EXPECT_EQ(tag.Name(), "Red Tag");
    EXPECT_NE(tag.GetComponent<engine::Image>(), nullptr);
    EXPECT_EQ(tag.Transform().AnchoredPosition(), (engine::Vec2{-20.f, 0.f}));
    // Hiding deactivates the tag instead of destroying it, so the reference stays usable and the
    // next show brings the same object back.
    UIHelper::ShowRedTag(anchor, false, {});
    EXPECT_FALSE(tag.ActiveSelf());
    UIHelper::ShowRedTag(anchor, true, {});
    EXPECT_TRUE(tag.ActiveSelf());
}

TEST_F(UIViewHelpersTest, GreyOutReachesChildrenWhenPassedAndRestoresTheOwnColours)
{
    auto& image = canvas->AddComponent<engine::Image>();
    image.SetColor({200, 40, 40, 128});
    engine::GameObject& child = canvas->CreateChild("Text");
    auto& label = child.AddComponent<engine::Label>();
    label.SetColor({10, 200, 30, 255});

    // The last argument decides whether children are greyed too. Grey is recognised by equal
    // channels, and alpha must stay at 128.
    UIHelper::SetGray(*canvas, true, false);
    EXPECT_EQ(image.GetColor().r, image.GetColor().g);
    EXPECT_EQ(image.GetColor().a, 128);
    EXPECT_EQ(label.GetColor(), (engine::Color{10, 200, 30, 255})) << "no pass: children untouched";
    // This is the second greying for the image but the first for the label, so one restore has to
    // undo both histories.
    UIHelper::SetGray(*canvas, true, true); // twice grey keeps the first original
    EXPECT_EQ(label.GetColor().r, label.GetColor().b);
    UIHelper::SetGray(*canvas, false, true);
    EXPECT_EQ(image.GetColor(), (engine::Color{200, 40, 40, 128}));
    EXPECT_EQ(label.GetColor(), (engine::Color{10, 200, 30, 255}));
}

TEST_F(UIViewHelpersTest, CaptureWritesTheElementsRectangleAsPngAndLogs)
{
    engine::GameObject& panel = canvas->CreateChild("Panel");
    panel.Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    panel.Transform().SetSize({200.f, 100.f});
    // The image gives the panel something to draw; the 200 by 100 size set above is what the PNG
    // must measure.
    panel.AddComponent<engine::Image>().SetColor({0, 0, 255, 255});
    std::ostringstream log;
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(log);
    // The sink writes into the local stream, so it has to leave the shared logger before this test
    // ends. pop_back takes the last sink, so no other may be added in between.
    spdlog::default_logger()->sinks().push_back(sink);

    app->Routines().Start(*scaler, UIHelper::CaptureUIRect(*scaler, panel, "invite"));
    // Starting the routine does not finish it; these frames let it capture and write the file
    // before the checks.
    app.Frames(3);
    spdlog::default_logger()->sinks().pop_back();

    // Captures land in the folder that holds the preference file.
    const auto folder = app->Prefs().File().parent_path();
    const auto file = folder / "invite.png";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(PngSize(file), (std::pair<int, int>{200, 100}));
    EXPECT_NE(log.str().find("Screenshot saved: " + folder.string() + "/invite.png"), std::string::npos) << log.str();
}

TEST_F(UIViewHelpersTest, ClickListenersOpacityAndPointerTests)
{
    auto& button = canvas->AddComponent<engine::Button>();
    UIExt::AddClickListener(button, [] {}, false);
    // Passing the object instead of the button reaches the same Button. False keeps earlier
    // listeners, so the count grows to two.
    UIExt::AddClickListener(*canvas, [] {}, false);
    EXPECT_EQ(button.ClickListenerCount(), 2u);
    // True clears the earlier listeners, and a null callback adds none, which leaves zero.
    UIExt::AddClickListener(*canvas, nullptr, true);
    EXPECT_EQ(button.ClickListenerCount(), 0u);

    auto& image = canvas->AddComponent<engine::Image>();
    engine::GameObject& shown = canvas->CreateChild("Shown");
    auto& shownImage = shown.AddComponent<engine::Image>();
    engine::GameObject& hidden = canvas->CreateChild("Hidden");
    auto& hiddenImage = hidden.AddComponent<engine::Image>();
    hidden.SetActive(false);
    // Passing opacity on to children skips inactive ones, so the hidden image stays opaque.
    UIExt::SetOpacity(image, 0.5f, true);
    EXPECT_NEAR(*shownImage.Alpha(), 0.5f, 0.01f);
    EXPECT_NEAR(*hiddenImage.Alpha(), 1.f, 0.01f);

    app.Frames(1);
    EXPECT_TRUE(UIExt::IsPointerOverUIObject(*scaler, {360.f, 640.f}));
    engine::GameObject& other = app->Objects().CreateObject("Other");
    // This scaler has no graphics under it, and what the first canvas shows at the same point does
    // not count for it.
    EXPECT_FALSE(UIExt::IsPointerOverUIObject(other.AddComponent<engine::CanvasScaler>(), {360.f, 640.f}));
}
