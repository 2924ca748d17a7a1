/*
 * Checks that the view records a new frame when a setter changed the scene and leaves a still
 * screen alone, and that the mark check finds changes made past the setters. The fixture builds
 * one small scene and draws it, so each test starts with nothing pending. Tests then change the
 * scene and call Look, which renders and compares the recording count before and after. Order
 * matters: a change left undrawn by one step would show up in the next Look.
 */
#include "engine/app/Application.h"
#include "engine/render/FrameComposer.h"
#include "engine/render/Painter.h"
#include "engine/scene/ChangeMark.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ComponentType.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "support/UiFixture.h"
#include "support/UnmarkedGraphic.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using testing_support::Box;
using Check = engine::ViewSystem::MarkCheck;

using Unmarked = testing_support::UnmarkedGraphic;

class ChangeMarkTest : public testing_support::UiFixture {
protected:
    ChangeMarkTest()
    {
        // Under Check::Log even a still screen is recorded again, as a later test expects, so Look
        // could not tell a marked change from none.
        mView->SetMarkCheck(Check::Off);
        root = &Build(Box("Root", 0, 0, 720, 1280, json::array(),
                          json::array({Box("Panel", 100, 100, 300, 200,
                                           json::array({{{"type", "Image"}, {"color", "#3060C0"}},
                                                        {{"type", "CanvasGroup"}}}),
                                           json::array({Box("Title", 10, 10, 280, 60,
                                                            json::array({{{"type", "Label"}, {"text", "Taxi"}}}))})),
                                       Box("Other", 400, 400, 100, 100,
                                           json::array({{{"type", "Image"}, {"color", "#20A040"}}}))})));
        panel = root->FindChild("Panel");
        image = panel->GetComponent<engine::Image>();
        label = root->FindChild("Panel/Title")->GetComponent<engine::Label>();
        group = panel->GetComponent<engine::CanvasGroup>();
        // Draws the new scene once here; otherwise the first Look in a test would count the
        // building of the scene as its change.
        Frame();
        mView->Render();
    }

    // Whether drawing the current state recorded a frame, and whether a pixel changed.
    std::pair<bool, bool> Look()
    {
        const auto before = mView->Recorded();
        const bool changed = mView->Render();
        return {mView->Recorded() != before, changed};
    }

    engine::GameObject* root = nullptr;
    engine::GameObject* panel = nullptr;
    engine::Image* image = nullptr;
    engine::Label* label = nullptr;
    engine::CanvasGroup* group = nullptr;
};

TEST_F(ChangeMarkTest, EveryChangeThatDrawsIsRecordedAndNothingElse)
{
    EXPECT_EQ(Look(), std::make_pair(false, false)) << "nothing changed: nothing recorded";

    // The rows run in order on one scene without a reset, so each must differ from what earlier
    // rows left: "shown" only counts as a change because "hidden" came before it.
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"position", [&] { panel->Transform().SetAnchoredPosition({120, 100}); }},
        {"size", [&] { panel->Transform().SetSize({320, 200}); }},
        {"scale", [&] { panel->Transform().SetScale(0.9f); }},
        {"rotation", [&] { panel->Transform().SetRotation(10.f); }},
        {"anchors", [&] { panel->Transform().SetAnchors({0.1f, 0.f}, {0.1f, 0.f}); }},
        {"hidden", [&] { panel->SetActive(false); }},
        {"shown", [&] { panel->SetActive(true); }},
        {"order", [&] { panel->SetSiblingIndex(1); }},
        {"image colour", [&] { image->SetColor({200, 100, 50, 255}); }},
        {"image alpha", [&] { image->SetAlpha(0.5f); }},
        {"image fill", [&] { image->SetFillAmount(0.5f); }},
        {"image state tint", [&] { image->SetStateTint({128, 128, 128, 255}); }},
        {"label text", [&] { label->SetText("Grand Tourer"); }},
        {"label colour", [&] { label->SetColor({255, 255, 0, 255}); }},
        {"label size", [&] { label->SetFontSize(40.f); }},
        {"group opacity", [&] { group->SetOpacity(0.5f); }},
        {"component off", [&] { image->SetEnabled(false); }},
        {"a property from data", [&] {
             std::string error;
             const auto* type = app.Registry().Find("Image");
             ASSERT_NE(type, nullptr);
             ASSERT_TRUE(type->FindProperty("color")->set(*image, "#FFFFFF", error)) << error;
         }},
        {"a new object", [&] { Build(Box("New", 500, 600, 50, 50, json::array({{{"type", "Image"}}}))); }},
        {"an object gone", [&] {
             root->FindChild("Other")->Destroy();
             Frame();
         }},
    };
    for (const auto& c : changes) {
        c.change();
        // Only the recording is required, as a change need not alter a pixel: Panel and Other
        // start apart, so swapping their order may look the same, and the colour set from data
        // lands on an image already disabled. The second Look shows that one recording uses the
        // change up.
        EXPECT_TRUE(Look().first) << c.what;
        EXPECT_EQ(Look(), std::make_pair(false, false)) << c.what << ", then nothing";
    }
}

TEST_F(ChangeMarkTest, SettingTheSameValueAgainLeavesTheScreenStill)
{
    const auto mark = engine::ChangeMark::Now();
    panel->Transform().SetAnchoredPosition(panel->Transform().AnchoredPosition());
    // Scale 1 and active are Panel's starting values; each test gets a fresh fixture, so the
    // table's changes above do not reach here.
    panel->Transform().SetScale(1.f);
    panel->SetActive(true);
    image->SetColor(image->GetColor());
    image->SetAlpha(image->GetColor().a / 255.f);
    label->SetText(label->Text());
    group->SetOpacity(group->Opacity());
    Frame(3); // layouts and the each-frame passes of a still screen
    EXPECT_EQ(engine::ChangeMark::Now(), mark);
    EXPECT_EQ(Look(), std::make_pair(false, false));
}

TEST_F(ChangeMarkTest, TheCheckFindsAChangeNoSetterMarked)
{
    auto& unmarked = panel->AddComponent<Unmarked>();
    Frame();
    mView->Render();
    const auto frame = mView->FramePixels();

    // Off: the change is not seen and the screen keeps the old picture (the hazard).
    unmarked.colour = {40, 200, 40, 255};
    EXPECT_EQ(Look(), std::make_pair(false, false));
    EXPECT_EQ(mView->FramePixels(), frame);
    EXPECT_EQ(mView->UnmarkedChanges(), 0);

    // Checking: recorded anyway, reported, and drawn.
    mView->SetMarkCheck(Check::Log);
    // The colour written while the check was off is still undrawn, so this first checked render is
    // the one that finds it.
    EXPECT_EQ(Look(), std::make_pair(true, true));
    EXPECT_EQ(mView->UnmarkedChanges(), 1);
    EXPECT_NE(mView->FramePixels(), frame);
    EXPECT_EQ(Look(), std::make_pair(true, false)) << "now drawn: the same again";
    EXPECT_EQ(mView->UnmarkedChanges(), 1);

    // Headless, the check also looks at still frames by itself.
    unmarked.colour = {40, 40, 200, 255};
    // No setter and no Render call here: one change over ten frames adds a single report, since
    // once it is drawn the remaining frames hold nothing new.
    Frame(10);
    EXPECT_EQ(mView->UnmarkedChanges(), 2);
}

TEST_F(ChangeMarkTest, ANewOutputOrBackgroundIsDrawn)
{
    mView->SetBackground({1, 2, 3, 255});
    EXPECT_EQ(Look(), std::make_pair(true, true));
    EXPECT_EQ(Look(), std::make_pair(false, false));
    // Invalidate is not a scene change, so only the recording is asserted, not a changed pixel.
    mView->Composer().Invalidate();
    EXPECT_EQ(Look().first, true);
}

} // namespace
