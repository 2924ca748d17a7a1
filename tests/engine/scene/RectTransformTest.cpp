/*
 * Checks how anchors, pivot, position, size, scale and rotation combine into a place on the
 * canvas. A table of cases covers unrotated nodes in a parent that fills the 720 by 1280 canvas,
 * with y growing downwards. Two further tests cover what a child inherits from a scaled and turned
 * parent, and whether positions that were set read back unchanged. Results are compared with a
 * small tolerance, because they come from float arithmetic.
 */
#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectRect(const Rect& actual, const Rect& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// The size is added to the span between the anchors. With equal anchors the span is zero and the
// size is the full size; with stretched anchors it is a difference, so -40 on the full width of
// 720 gives 680.
struct LayoutCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect expected; // in a parent filling the canvas
};

class RectLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RectLayoutTest, WorldRectInsideTheCanvas)
{
    Application app;
    const LayoutCase& c = GetParam();
    GameObject& canvas = app.Objects().CreateObject("Canvas");
    GameObject& node = canvas.CreateChild("Node");
    node.Transform().SetAnchors(c.anchorMin, c.anchorMax);
    node.Transform().SetPivot(c.pivot);
    node.Transform().SetAnchoredPosition(c.position);
    node.Transform().SetSize(c.size);
    ExpectRect(node.Transform().WorldRect(), c.expected);
}

// In "bottomRight" the anchor is at (720, 1280) and the position moves the pivot to (710, 1260).
// The pivot is the node's own bottom right corner, so taking off the size of 100 by 50 gives (610,
// 1210).
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayoutTest,
    ::testing::Values(
        LayoutCase{"fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 720, 1280}},
        LayoutCase{"inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -80}, {20, 40, 680, 1200}},
        LayoutCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {310, 615, 100, 50}},
        LayoutCase{"topLeft", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        LayoutCase{"bottomRight", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {610, 1210, 100, 50}},
        LayoutCase{"bottomBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {0, 1160, 720, 120}}),
    [](const ::testing::TestParamInfo<LayoutCase>& c) { return std::string(c.param.name); });

TEST(RectTransformTest, ParentsScaleAndTurnTheirChildren)
{
    Application app;
    GameObject& parent = app.Objects().CreateObject("Parent");
    parent.Transform().SetAnchors({0, 0}, {0, 0});
    parent.Transform().SetPivot({0.5f, 0.5f});
    parent.Transform().SetAnchoredPosition({360, 640});
    parent.Transform().SetSize({200, 100});
    parent.Transform().SetScale(2.f);
    GameObject& child = parent.CreateChild("Child");
    child.Transform().SetAnchors({1, 0.5f}, {1, 0.5f}); // right middle of the parent
    child.Transform().SetSize({10, 10});
    // The parent's right edge is 100 from its pivot and the scale doubles that, so the child sits
    // at 560.
    EXPECT_NEAR(child.Transform().WorldPosition().x, 360 + 100 * 2, 1e-3f);
    EXPECT_NEAR(child.Transform().WorldPosition().y, 640, 1e-3f);
    // The child's size of 10 doubles as well, and its rect is centred on (560, 640).
    ExpectRect(child.Transform().WorldRect(), {550, 630, 20, 20});

    parent.Transform().SetRotation(90.f); // counter-clockwise on screen: right becomes up
    EXPECT_NEAR(child.Transform().WorldPosition().x, 360, 1e-3f);
    // The offset of 200 to the right now points up, which means a smaller y: 640 - 200 = 440.
    EXPECT_NEAR(child.Transform().WorldPosition().y, 640 - 200, 1e-3f);
    EXPECT_TRUE(child.Transform().ContainsWorldPoint({360, 440}));
    // The child's place before the turn must no longer hit.
    EXPECT_FALSE(child.Transform().ContainsWorldPoint({560, 640}));
}

TEST(RectTransformTest, SettingWorldAndLocalPositionsRoundTrips)
{
    Application app;
    GameObject& parent = app.Objects().CreateObject("Parent");
    // Uneven scale together with a rotation makes the way back from world to local depend on the
    // right order of steps; an even scale would hide a mistake there.
    parent.Transform().SetScale({0.5f, 2.f});
    parent.Transform().SetRotation(30.f);
    GameObject& child = parent.CreateChild("Child");
    child.Transform().SetAnchors({0.2f, 0.3f}, {0.2f, 0.3f});
    child.Transform().SetWorldPosition({100, 200});
    EXPECT_NEAR(child.Transform().WorldPosition().x, 100, 1e-2f);
    EXPECT_NEAR(child.Transform().WorldPosition().y, 200, 1e-2f);
    child.Transform().SetLocalPosition({5, 6});
    EXPECT_NEAR(child.Transform().LocalPosition().x, 5, 1e-3f);
    EXPECT_NEAR(child.Transform().LocalPosition().y, 6, 1e-3f);
}

} // namespace
} // namespace engine
