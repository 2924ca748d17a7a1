/*
 * Renders a small UI scene and checks that a frame reuses the drawing commands of subtrees that
 * did not change. The fixture builds one tree and renders it; `Look` then renders the current
 * state and tells whether a frame was recorded and how many commands it copied. The first test
 * makes one change after another on the same scene and holds the copied count against counts taken
 * at the start. The second changes a component without telling the view, with the comparison off
 * and then on. The last takes only the font library from the view and feeds it a draw list made by
 * hand.
 */
#include "engine/app/Application.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/FrameComposer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ComponentType.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "support/UiFixture.h"
#include "support/UnmarkedGraphic.h"

#include <SDL.h>

#include <functional>
#include <string>

namespace {

using nlohmann::json;
using testing_support::Box;
using Check = engine::ViewSystem::MarkCheck;

using Unmarked = testing_support::UnmarkedGraphic;

json Picture(const char* colour)
{
    return json::array({{{"type", "Image"}, {"color", colour}}});
}

// Two subtrees side by side and a clipping window: a change in one must leave the others copied,
// and every copied frame must be what drawing it afresh gives (the check compares the two).
class SubtreeCopyTest : public testing_support::UiFixture {
protected:
    SubtreeCopyTest()
    {
        mView->SetMarkCheck(Check::Log);
        // Slide is 300 wide at x 50 inside a Window 200 wide, so it sticks out of the mask and 150
        // of its columns show. Shrinking Window to 150 leaves 100, which changes the picture
        // without touching Slide.
        root = &Build(Box(
            "Root", 0, 0, 720, 1280, json::array(),
            json::array({Box("Panel", 100, 100, 300, 200,
                             json::array({{{"type", "Image"}, {"color", "#3060C0"}}, {{"type", "CanvasGroup"}}}),
                             json::array({Box("Title", 10, 10, 280, 60, json::array({{{"type", "Label"}, {"text", "Taxi"}}})),
                                          Box("Badge", 20, 120, 40, 40, Picture("#F0C020"))})),
                         Box("Other", 400, 400, 100, 100, Picture("#20A040")),
                         Box("Window", 100, 700, 200, 200, json::array({{{"type", "Mask"}}}),
                             json::array({Box("Slide", 50, 50, 300, 100, Picture("#C02060"))})),
                         // Where the root is: what moves in here keeps its map and rect.
                         Box("Shelf", 0, 0, 720, 1280, json::array(),
                             json::array({Box("Book", 600, 100, 50, 80, Picture("#806040"))}))})));
        panel = root->FindChild("Panel");
        other = root->FindChild("Other");
        Frame();
        Look();
        Look();
    }

    // Draws the current state: whether a frame was recorded, and how many commands it copied.
    std::pair<bool, std::size_t> Look()
    {
        // The counter is read on both sides of the Render, so the first value tells of this call
        // alone; a Render that records nothing leaves it equal and gives false.
        const auto before = mView->Recorded();
        mView->Render();
        return {mView->Recorded() != before, mView->CopiedCommands()};
    }
    // Commands the subtree of `node` drew in the last frame.
    static std::size_t Commands(engine::GameObject* node) { return node->Drawn().commands; }

    engine::GameObject* root = nullptr;
    engine::GameObject* panel = nullptr;
    // Kept as a pointer because the first test moves it under other parents, where a path from the
    // root would no longer be the same.
    engine::GameObject* other = nullptr;
};

TEST_F(SubtreeCopyTest, AChangeDrawsItsSubtreeAfreshAndCopiesTheRest)
{
    // Both counts are taken before any change and serve as fixed lower bounds for every entry
    // below, whatever the scene has become by then.
    const std::size_t panelCommands = Commands(panel);
    const std::size_t windowCommands = Commands(root->FindChild("Window"));
    ASSERT_GE(panelCommands, 3u); // the panel, its title, its badge

    // The entries run in order on one scene and build on each other: "shown again" needs "hidden"
    // before it, "moved back" the two moves, and "a child gone" the child named New from the entry
    // above it. Inserting or reordering entries changes what the later ones start from.
    const struct {
        const char* what;
        std::function<void()> change;
        std::function<std::size_t()> copied; // at least this many commands copied
    } changes[] = {
        {"another subtree's colour", [&] { other->GetComponent<engine::Image>()->SetColor({1, 2, 3, 255}); },
         [&] { return panelCommands + windowCommands; }},
        {"a child's text", [&] { root->FindChild("Panel/Title")->GetComponent<engine::Label>()->SetText("Bus"); },
         [&] { return windowCommands + 1; }},
        {"a sibling's position", [&] { root->FindChild("Panel/Badge")->Transform().SetAnchoredPosition({30, 120}); },
         [&] { return windowCommands + 1; }},
        {"the parent's position: every child moves", [&] { panel->Transform().SetAnchoredPosition({110, 100}); },
         [&] { return windowCommands; }},
        {"the parent's size: anchored children change", [&] { panel->Transform().SetSize({320, 220}); },
         [&] { return windowCommands; }},
        {"the group's opacity over the children", [&] { panel->GetComponent<engine::CanvasGroup>()->SetOpacity(0.5f); },
         [&] { return windowCommands; }},
        {"the clip moves over a still child", [&] { root->FindChild("Window")->Transform().SetSize({150, 200}); },
         [&] { return std::size_t{1}; }},
        {"a child scrolls in its clip", [&] { root->FindChild("Window/Slide")->Transform().SetAnchoredPosition({0, 50}); },
         [&] { return std::size_t{1}; }},
        {"hidden", [&] { root->FindChild("Panel/Badge")->SetActive(false); }, [&] { return windowCommands; }},
        {"shown again", [&] { root->FindChild("Panel/Badge")->SetActive(true); }, [&] { return windowCommands; }},
        {"drawing order", [&] { other->SetSiblingIndex(0); }, [&] { return std::size_t{1}; }},
        {"moved under another parent", [&] { other->SetParent(panel); }, [&] { return windowCommands; }},
        {"moved under a parent where its old one is", [&] { other->SetParent(root->FindChild("Shelf")); },
         [&] { return windowCommands; }},
        {"moved back", [&] { other->SetParent(root); }, [&] { return windowCommands; }},
        {"a component switched off", [&] { panel->GetComponent<engine::Image>()->SetEnabled(false); },
         [&] { return windowCommands; }},
        {"a new child", [&] { Build(Box("New", 10, 10, 20, 20, Picture("#FFFFFF"))).SetParent(panel); },
         [&] { return windowCommands; }},
        {"a child gone", [&] {
             panel->FindChild("New")->Destroy();
             Frame();
         }, [&] { return windowCommands; }},
        {"a property from data", [&] {
             std::string error;
             const auto* type = app.Registry().Find("Image");
             // A failed ASSERT returns from this lambda only, so the loop still goes on to its own
             // expectations for this entry.
             ASSERT_NE(type, nullptr);
             ASSERT_TRUE(type->FindProperty("color")->set(*other->GetComponent<engine::Image>(), "#FFFFFF", error)) << error;
         }, [&] { return windowCommands; }},
    };
    for (const auto& c : changes) {
        c.change();
        const auto [recorded, copied] = Look();
        EXPECT_TRUE(recorded) << c.what;
        // A lower bound, not an exact count. After the change to Other's colour, Panel and Window
        // must both be copied, so at least 3 commands plus Window's; where Window itself is
        // redrawn, a single copied command is enough.
        EXPECT_GE(copied, c.copied()) << c.what;
        EXPECT_EQ(mView->UnmarkedChanges(), 0) << c.what << ": the copy differs from drawing afresh";
        // This is the second Render since the change, with nothing altered in between, so it must
        // report no change.
        EXPECT_FALSE(mView->Render()) << c.what << ", then no pixel changes";
    }
}

TEST_F(SubtreeCopyTest, AForgottenMarkInACopiedSubtreeIsCaughtByTheCheck)
{
    auto& unmarked = panel->AddComponent<Unmarked>();
    Look();
    const auto before = mView->FramePixels();

    // Off: another subtree's change records the frame, the panel is copied with its old colour.
    mView->SetMarkCheck(Check::Off);
    // Writing the field directly is the forgotten mark: nothing tells the view. Moving `other` is
    // therefore needed to get a new frame at all.
    unmarked.colour = {40, 200, 40, 255};
    other->Transform().SetAnchoredPosition({420, 400});
    // The three are the panel, its title and its badge, copied although the panel's colour has
    // changed.
    EXPECT_GE(Look().second, 3u);
    const auto stale = mView->FramePixels();
    // Row 200, column 250, index 144250. Panel covers x 100 to 399 and y 100 to 299, and the point
    // lies below the title and right of the badge, so neither hides the panel's colour there.
    const std::size_t inPanel = 200 * 720 + 250; // a pixel of the panel
    EXPECT_EQ(stale[inPanel], before[inPanel]) << "the hazard: the panel kept its old picture";

    // Checking: the copy is compared with the subtree drawn afresh, reported, and drawn right.
    mView->SetMarkCheck(Check::Log);
    // Both values differ again from the step before, so this frame has a marked change in `other`
    // and a new unmarked one in the panel.
    unmarked.colour = {40, 40, 200, 255};
    other->Transform().SetAnchoredPosition({440, 400});
    Look();
    EXPECT_EQ(mView->UnmarkedChanges(), 1);
    EXPECT_NE(mView->FramePixels()[inPanel], stale[inPanel]);
}

TEST_F(SubtreeCopyTest, ATextureACopiedFrameStillDrawsIsNotFreed)
{
    auto& fonts = mView->Fonts();
    // The skip has to stand in the test body, since it works by returning from the function it is
    // in.
    if (!fonts.Available())
        GTEST_SKIP() << "no font";
    // This handle lives to the end of the test, yet the last line expects a new serial. What
    // should keep the cached entry is being in the list given to EndFrame, not being held here.
    const engine::Texture kept = fonts.Render("kept", 40);
    engine::DrawList frame;
    frame.Clear();
    frame.AddClear(720, 1280, {0, 0, 0, 255});
    // Two separate triangles that share the diagonal from (0,0) to (10,10), so six vertices for
    // four corners.
    const SDL_Vertex quad[6] = {{{0, 0}, {255, 255, 255, 255}, {0, 0}}, {{10, 0}, {255, 255, 255, 255}, {1, 0}},
                                {{10, 10}, {255, 255, 255, 255}, {1, 1}}, {{0, 0}, {255, 255, 255, 255}, {0, 0}},
                                {{10, 10}, {255, 255, 255, 255}, {1, 1}}, {{0, 10}, {255, 255, 255, 255}, {0, 1}}};
    frame.AddTriangles(kept, quad, 6, false);
    // Enough other strings to fill the cache, then long enough unrendered to be freed, were it not drawn.
    for (int i = 0; i < 400; ++i)
        fonts.Render("other " + std::to_string(i), 40);
    for (int i = 0; i < 400; ++i)
        fonts.EndFrame(frame);
    // Shows that entries really were freed; without it, the next expectation would also hold for a
    // cache that frees nothing.
    EXPECT_LT(fonts.CachedCount(), 100u) << "what no frame draws is freed";
    // The same string and size must give the same serial, because a picture rendered anew would
    // carry another one. This call also uses the entry again, so the rounds below start from a
    // fresh use.
    EXPECT_EQ(fonts.Render("kept", 40).serial, kept.serial) << "freed while a frame still draws it";
    // Once no frame draws it, it goes the same way.
    for (int i = 0; i < 400; ++i)
        fonts.Render("other " + std::to_string(i), 40);
    // The list is empty each time, so `frame`, though still alive, no longer speaks for the
    // texture.
    for (int i = 0; i < 400; ++i)
        fonts.EndFrame(engine::DrawList{});
    EXPECT_NE(fonts.Render("kept", 40).serial, kept.serial);
}

} // namespace
