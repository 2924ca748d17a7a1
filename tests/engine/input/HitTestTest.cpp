/*
 * Builds small object trees from JSON and asks what lies under a point. HitTest finds the UI
 * object there, Tap sends a whole click through the widgets, and QueryPoint finds colliders, which
 * need no Image. In each case the object later in the tree wins an overlap, and inactive objects
 * are passed over. Boxes are given as x, y, width and height in the same coordinates as the
 * points.
 */
#include "engine/input/Collider2D.h"
#include "engine/input/HitTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "support/UiFixture.h"

namespace {

using nlohmann::json;
using testing_support::Box;

class HitTestTest : public testing_support::UiFixture {};

const json kImage = json::array({{{"type", "Image"}}});

TEST_F(HitTestTest, FindsTheTopmostTargetAndSkipsWhatCannotBeHit)
{
    // Back covers everything; Front is drawn later and wins where they overlap.
    auto& root = Build(Box("Root", 0, 0, 720, 1280, json::array(), json::array({
        Box("Back", 0, 0, 400, 400, kImage),
        Box("Front", 100, 100, 100, 100, kImage),
        Box("Hidden", 0, 0, 400, 400, kImage),
        Box("NotTarget", 0, 0, 400, 400, json::array({{{"type", "Image"}, {"raycastTarget", false}}})),
        Box("Ghost", 0, 0, 400, 400, json::array({{{"type", "CanvasGroup"}, {"blocksRaycasts", false}}}),
            json::array({Box("Inside", 0, 0, 400, 400, kImage)})),
        Box("Clip", 500, 0, 100, 100, json::array({{{"type", "Mask"}}}),
            json::array({Box("Overflow", 0, 0, 200, 200, kImage)}))})));
    // Hidden, NotTarget and Ghost's child all come after Back and cover the same area, so each
    // would win at (50, 50) if its own reason for being skipped did not hold.
    root.FindChild("Hidden")->SetActive(false);

    // Front spans 100 to 200 on both axes, so (150, 150) lies in it and in Back. Overflow spans
    // 500 to 700 across and 0 to 200 down, but its mask ends at 600 and 100, so (650, 150) is cut
    // off. At (700, 1200) there is only Root, which has no Image and is no target.
    const struct {
        engine::Vec2 point;
        const char* expected;
    } cases[] = {
        {{150, 150}, "Front"},     // topmost of two
        {{50, 50}, "Back"},        // inactive, non-target and non-blocking ones skipped
        {{550, 50}, "Overflow"},   // inside the mask
        {{650, 150}, nullptr},     // the child sticks out of its mask there
        {{700, 1200}, nullptr},
    };
    for (const auto& c : cases) {
        engine::GameObject* hit = engine::HitTest(app.Objects(), c.point);
        if (c.expected == nullptr)
            EXPECT_EQ(hit, nullptr) << c.point.x << "," << c.point.y;
        else
            EXPECT_TRUE(hit != nullptr && hit->Name() == c.expected) << c.point.x << "," << c.point.y;
    }
}

TEST_F(HitTestTest, NonInteractableWidgetsBlockButDoNotClick)
{
    auto& root = Build(Box("Root", 0, 0, 720, 1280, json::array(), json::array({
        Box("Under", 0, 0, 300, 300, json::array({{{"type", "Image"}}, {{"type", "Button"}}})),
        Box("Over", 0, 0, 100, 100, json::array({{{"type", "Image"}}, {{"type", "Button"}, {"interactable", false}}})),
        Box("Group", 400, 0, 200, 200, json::array({{{"type", "CanvasGroup"}, {"interactable", false}}}),
            json::array({Box("Inner", 0, 0, 200, 200, json::array({{{"type", "Image"}}, {{"type", "Button"}}}))}))})));
    // Under covers 0 to 300 and Over 0 to 100, so (50, 50) lies in both and (200, 200) in Under
    // alone. Separate counters show which button a tap reached, and that a swallowed tap did not
    // fall through to the one below.
    int under = 0, over = 0, inner = 0;
    root.FindChild("Under")->GetComponent<engine::Button>()->AddClickListener([&] { ++under; });
    root.FindChild("Over")->GetComponent<engine::Button>()->AddClickListener([&] { ++over; });
    root.FindChild("Group/Inner")->GetComponent<engine::Button>()->AddClickListener([&] { ++inner; });

    Tap(50, 50);   // the disabled button on top swallows the tap
    Tap(200, 200); // the enabled one below
    Tap(500, 100); // a non-interactable group
    EXPECT_EQ(over, 0);
    EXPECT_EQ(under, 1);
    EXPECT_EQ(inner, 0);
    EXPECT_FALSE(*root.FindChild("Group/Inner")->GetComponent<engine::Button>()->Interactable());

    // Only the group's flag changes here, by plain assignment, and the button inside starts to
    // click. The group is therefore consulted when the tap comes, not copied into its children
    // when they are built.
    root.FindChild("Group")->GetComponent<engine::CanvasGroup>()->mInteractable = true;
    Tap(500, 100);
    EXPECT_EQ(inner, 1);
}

TEST_F(HitTestTest, CollidersAnswerPointQueries)
{
    // Ball's circle is centred on (200, 150) with radius 50, inside Box, which spans 100 to 300 by
    // 100 to 200. The point (110, 110) is about 98 from that centre, so only Box holds it.
    auto& root = Build(Box("World", 0, 0, 720, 1280, json::array(), json::array({
        Box("Box", 100, 100, 200, 100, json::array({{{"type", "BoxCollider2D"}}})),
        Box("Ball", 150, 100, 100, 100, json::array({{{"type", "CircleCollider2D"}, {"radius", 50}}}))})));
    EXPECT_EQ(&engine::QueryPoint(app.Objects(), {200, 150})->Object(), root.FindChild("Ball")); // later wins
    EXPECT_EQ(&engine::QueryPoint(app.Objects(), {110, 110})->Object(), root.FindChild("Box"));  // outside the circle
    EXPECT_EQ(engine::QueryPoint(app.Objects(), {400, 400}), nullptr);
    // With the later collider inactive, the same point falls to the one beneath it instead of
    // giving nothing.
    root.FindChild("Ball")->SetActive(false);
    EXPECT_EQ(&engine::QueryPoint(app.Objects(), {200, 150})->Object(), root.FindChild("Box"));
}

} // namespace
