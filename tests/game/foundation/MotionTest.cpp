/*
 * Runs the movement routines frame by frame at a fixed 60 frames per second and checks both where
 * an object ends up and how many frames it took. A routine does its first step inside
 * StartRoutine, before any frame runs, so the frame counts allow for one step more or less. The
 * routines are owned by a component on the parent object while they move its child, which lets a
 * test destroy the child in the middle of a motion. Further tests check the plain angle, screen
 * and size calculations and the component search.
 */
#include "game/foundation/TransformExt.h"
#include "game/foundation/TransformHelper.h"
#include "game/foundation/UIHelper.h"

#include "engine/app/Application.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::GameObject;
using engine::Vec2;
using Vornhal::TransformExt;
using Vornhal::TransformHelper;
using Vornhal::UIHelper;

namespace {

// An empty component, used to own routines and as something to search for.
class Host : public engine::Component {};

class MotionTest : public ::testing::Test {
protected:
    MotionTest()
    {
        app.RunFrame(kDt); // so that the frame time is known when a routine starts between frames
    }

    // Runs frames until `flag` is set; the number of frames it took (at most `limit`).
    int FramesUntil(const bool& flag, int limit = 1000)
    {
        // The limit keeps a routine that never finishes from hanging the test; a result equal to
        // the limit can mean that the flag was not set.
        int frames = 0;
        while (!flag && frames < limit) {
            app.RunFrame(kDt);
            ++frames;
        }
        return frames;
    }

    static constexpr double kDt = 1.0 / 60.0;
    // The order of these members matters: each one below is created from those above it.
    engine::Application app;
    GameObject& root = app.Objects().CreateObject("Root");
    Host& host = root.AddComponent<Host>();
    GameObject& moved = root.CreateChild("Moved");
    bool done = false;
};

TEST_F(MotionTest, MoveTo2DTakesItsDurationAndLandsOnTheTarget)
{
    moved.Transform().SetAnchoredPosition({10.f, 20.f});
    host.StartRoutine(TransformHelper::MoveTo2D(moved, {310.f, -80.f}, 0.5f, [&] { done = true; }));
    const int frames = FramesUntil(done);
    // Half a second at 60 frames per second is 30 frames.
    EXPECT_NEAR(frames, 30, 1);
    EXPECT_EQ(moved.Transform().AnchoredPosition(), (Vec2{310.f, -80.f}));
}

TEST_F(MotionTest, ProgressToEndsAtTheTargetOrTheNearestEndOfTheBar)
{
    auto& slider = moved.AddComponent<engine::Slider>();
    // The frame count is the distance to the reachable end divided by the step, rounded up: from 1
    // to 0.25 by 0.5 is 1.5 steps, so 2 frames. A target outside the bar stops at 0 or 1, even an
    // infinite one. A NaN target or a step of 0 ends the routine at once and leaves the value
    // alone.
    const struct {
        float from, target, step;
        float end;
        int frames; // until the routine is done
    } cases[] = {
        {0.f, 1.f, 0.1f, 1.f, 10},   {1.f, 0.25f, 0.5f, 0.25f, 2}, {0.f, 1.5f, 0.25f, 1.f, 4},
        {0.5f, -3.f, 0.25f, 0.f, 2}, {0.f, 1e30f, 0.5f, 1.f, 2},
        {0.f, std::numeric_limits<float>::infinity(), 0.5f, 1.f, 2},
        {0.4f, std::nanf(""), 0.1f, 0.4f, 0}, {0.4f, 0.8f, 0.f, 0.4f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.target << " by " << c.step);
        slider.SetValue(c.from, false);
        const auto handle = host.StartRoutine(UIHelper::ProgressTo(slider, c.target, c.step));
        int frames = 0;
        while (!handle.IsDone() && frames < 100) {
            app.RunFrame(kDt);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_FLOAT_EQ(slider.Value(), c.end);
    }
}

TEST_F(MotionTest, MoveToGoesAtItsSpeedAndCallsBackThere)
{
    const Vec2 start = moved.Transform().WorldPosition();
    const Vec2 target = start + Vec2{100.f, 0.f};
    // 60 units per second are 1 unit per frame, so the distance of 100 takes about 100 steps.
    host.StartRoutine(TransformHelper::MoveTo(moved, target, 60.f, [&] { done = true; }));
    app.RunFrame(kDt);
    EXPECT_NEAR(moved.Transform().WorldPosition().x, start.x + 2.f, 1e-3f); // the start step and one frame
    EXPECT_NEAR(FramesUntil(done), 99, 1);
    EXPECT_NEAR(moved.Transform().WorldPosition().x, target.x, 1e-3f);

    bool atOnce = false;
    host.StartRoutine(TransformHelper::MoveTo(moved, target, 60.f, [&] { atOnce = true; }));
    // The object is already at the target, so the callback runs inside StartRoutine, without a
    // frame.
    EXPECT_TRUE(atOnce);
}

TEST_F(MotionTest, ScaleToReachesTheScale)
{
    host.StartRoutine(TransformHelper::ScaleTo(moved, {2.f, 1.f}, 6.f, [&] { done = true; }));
    // The x scale grows by 1 at 6 per second, which takes a sixth of a second or 10 frames.
    EXPECT_NEAR(FramesUntil(done), 10, 1);
    EXPECT_EQ(moved.Transform().Scale(), (Vec2{2.f, 1.f}));
}

TEST_F(MotionTest, RotateTo2DAlwaysTurnsTowardIncreasingAngle)
{
    struct Case {
        float from, to, halfway;
    };
    // From 350 to 10 is a turn of 20, but from 10 to 350 it is the long way of 340, with 180 as
    // the halfway point. -30 and 390 are the directions 330 and 30, so that turn is 60 and passes
    // 360 halfway.
    for (const Case c : {Case{350.f, 10.f, 360.f}, Case{10.f, 350.f, 180.f}, Case{-30.f, 390.f, 360.f}}) {
        done = false;
        moved.Transform().SetRotation(c.from);
        host.StartRoutine(TransformHelper::RotateTo2D(moved, c.to, 1.f, [&] { done = true; }));
        for (int i = 0; i < 29; ++i) // half a second: the start step and 29 frames
            app.RunFrame(kDt);
        // The remainder makes 360 and 0 compare as the same direction.
        EXPECT_NEAR(std::fmod(moved.Transform().Rotation(), 360.f), std::fmod(c.halfway, 360.f), 0.5f) << c.from;
        EXPECT_NEAR(FramesUntil(done), 31, 1); // 30 more steps and the last placement
        EXPECT_FLOAT_EQ(moved.Transform().Rotation(), TransformHelper::WrapAngle(c.to));
    }
}

TEST_F(MotionTest, RoutineEndsQuietlyWhenItsObjectGoes)
{
    host.StartRoutine(TransformHelper::MoveTo2D(moved, {500.f, 0.f}, 0.5f, [&] { done = true; }));
    app.RunFrame(kDt);
    // The routine's owner is on the parent and stays alive, so the routine itself has to notice
    // that the object it moves is gone.
    moved.Destroy();
    // 60 frames are a full second, twice the length of the move, and the callback still must not
    // have run.
    EXPECT_EQ(FramesUntil(done, 60), 60);
    EXPECT_FALSE(done);
}

TEST_F(MotionTest, SlerpSlowsDownAndLandsOnTheRotation)
{
    moved.Transform().SetRotation(350.f);
    auto handle = host.StartRoutine(TransformExt::Slerp(moved, 30.f, 0.25f)); // the short way: +40
    app.RunFrame(kDt);
    const float first = moved.Transform().Rotation();
    // A larger angle shows that the turn goes up through 360 and not back down through 180.
    EXPECT_GT(first, 350.f);
    int frames = 0;
    while (!handle.IsDone() && frames++ < 100)
        app.RunFrame(kDt);
    // The end is the plain target angle, not 390, which is where 350 + 40 would arrive.
    EXPECT_FLOAT_EQ(moved.Transform().Rotation(), 30.f);
}

TEST_F(MotionTest, OneCoordinateSetters)
{
    const Vec2 p = moved.Transform().WorldPosition();
    TransformExt::SetX(moved, 12.f);
    TransformExt::SetY(moved, 34.f);
    // Both coordinates are read after both setters ran, so SetY must have kept the x that SetX
    // wrote.
    EXPECT_NEAR(moved.Transform().WorldPosition().x, 12.f, 1e-3f);
    EXPECT_NEAR(moved.Transform().WorldPosition().y, 34.f, 1e-3f);
    EXPECT_NE(p, moved.Transform().WorldPosition());
    TransformExt::SetScaleX(moved, 3.f);
    TransformExt::SetScaleY(moved, 4.f);
    EXPECT_EQ(moved.Transform().Scale(), (Vec2{3.f, 4.f}));
}

TEST_F(MotionTest, FixedSizeFitsAndOnlyGrowsWhenAllowed)
{
    moved.Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    moved.Transform().SetSize({200.f, 100.f});
    TransformHelper::FixedSize(moved, {400.f, 400.f}, true);
    // 200 by 100 fits into 400 by 400 at 2 in width and 4 in height; the smaller factor counts, so
    // that both sides fit.
    EXPECT_EQ(moved.Transform().Scale(), (Vec2{2.f, 2.f}));
    TransformHelper::FixedSize(moved, {400.f, 400.f}, false);
    // Without permission to grow, the factor stops at 1. It replaces the earlier scale of 2 and is
    // not multiplied with it.
    EXPECT_EQ(moved.Transform().Scale(), (Vec2{1.f, 1.f}));
    TransformHelper::FixedSize(moved, {100.f, 100.f}, false);
    EXPECT_EQ(moved.Transform().Scale(), (Vec2{0.5f, 0.5f}));
}

TEST(TransformHelperMath, Angle360AndScreenConversions)
{
    // Angles start at 0 for straight up and grow counterclockwise: left is 90, down 180 and right
    // 270. Two equal points have no direction and give 0.
    EXPECT_FLOAT_EQ(TransformHelper::Angle360({0, 0}, {1, 0}), 270.f);
    EXPECT_FLOAT_EQ(TransformHelper::Angle360({0, 0}, {-1, 0}), 90.f);
    EXPECT_FLOAT_EQ(TransformHelper::Angle360({0, 0}, {0, -1}), 180.f);
    EXPECT_FLOAT_EQ(TransformHelper::Angle360({2, 2}, {2, 5}), 0.f);
    EXPECT_FLOAT_EQ(TransformHelper::Angle360({1, 1}, {1, 1}), 0.f);

    const Vec2 reference{720.f, 1280.f};
    const Vec2 screen{1080.f, 1920.f};
    EXPECT_EQ(TransformHelper::ScreenToAnchoredPoint(reference, screen, {540.f, 960.f}), (Vec2{0.f, 0.f}));
    // The screen is 1.5 times the reference size, and anchored points are measured from the
    // centre: 1080 / 1.5 - 360 = 360 and 0 / 1.5 - 640 = -640.
    EXPECT_EQ(TransformHelper::ScreenToAnchoredPoint(reference, screen, {1080.f, 0.f}), (Vec2{360.f, -640.f}));
    EXPECT_EQ(TransformHelper::AnchoredPointToScreen(reference, screen, {360.f, -640.f}), (Vec2{1080.f, 0.f}));
    const engine::Rect r = TransformHelper::UIRectToScreenRect(reference, screen, {-360.f, -640.f, 360.f, 640.f});
    // The corner moves to the screen's origin, and the size grows by 1.5: 360 by 640 becomes 540
    // by 960.
    EXPECT_EQ(r, (engine::Rect{0.f, 0.f, 540.f, 960.f}));
}

TEST(TransformHelperScene, SearchComponentsWalksDepthFirst)
{
    engine::Application app;
    GameObject& a = app.Objects().CreateObject("A");
    GameObject& b = a.CreateChild("B");
    GameObject& c = b.CreateChild("C");
    GameObject& d = a.CreateChild("D");
    Host& ha = a.AddComponent<Host>();
    a.AddComponent<Host>(); // only the first of an object counts
    Host& hc = c.AddComponent<Host>();
    Host& hd = d.AddComponent<Host>();
    // B has no Host of its own, yet its child C is found, and found before A's second child D.
    EXPECT_EQ(TransformHelper::SearchComponents<Host>(a), (std::vector<Host*>{&ha, &hc, &hd}));
    EXPECT_TRUE(TransformHelper::SearchComponents<Host>(b).size() == 1);
}

} // namespace
