/*
 * Tests easing curves and the tweens built on them. Tweens are either run on a host object and
 * driven by whole frames, or stepped by hand where the exact left-over time matters. The cases
 * follow a tween from start to completion, through sequences and parallel groups, and through the
 * ways it can end early: its target or host is destroyed, or it is killed. Completion callbacks
 * are counted to show that they run once at the end and not at all after an early stop.
 */
#include "engine/app/Application.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Ten frames make one second, so a number of frames reads directly as tenths.
constexpr double kFrame = 0.1;

// Stands in for an image or label: a colour with an alpha.
class Tinted : public Component {
public:
    // Returning a value tells a fade that this component has an alpha to change.
    std::optional<float> Alpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
    float alpha = 1.f;
};

class TweenTest : public ::testing::Test {
protected:
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            app.RunFrame(kFrame);
    }

    Application app;
    // Initialised from app, so it must stay declared after it.
    GameObject& card = app.Objects().CreateObject("Card");
};

struct EaseCase {
    Ease ease;
    float half; // value at t = 0.5
};

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndHaveTheirShape)
{
    // The values at half time tell the curves apart. In-quad is 0.5 squared, 0.25, and out-quad is
    // its mirror, 1 - 0.25 = 0.75.
    const EaseCase cases[] = {
        {Ease::Linear, 0.5f},   {Ease::InQuad, 0.25f},    {Ease::OutQuad, 0.75f},   {Ease::InOutQuad, 0.5f},
        {Ease::InCubic, 0.125f}, {Ease::OutCubic, 0.875f}, {Ease::InOutSine, 0.5f}, {Ease::OutBounce, 0.765625f},
    };
    for (const auto& c : cases) {
        // Adds the number of the curve to a failure message, which would otherwise not say which
        // case failed.
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_FLOAT_EQ(ApplyEase(c.ease, 0.f), 0.f);
        EXPECT_FLOAT_EQ(ApplyEase(c.ease, 1.f), 1.f);
        EXPECT_NEAR(ApplyEase(c.ease, 0.5f), c.half, 1e-5f);
    }
    // These curves are given a tolerance at the ends, as sines, powers and overshoot factors may
    // not land on exactly 0 and 1.
    for (Ease e : {Ease::InBack, Ease::OutBack, Ease::OutElastic, Ease::InSine, Ease::OutSine}) {
        EXPECT_NEAR(ApplyEase(e, 0.f), 0.f, 1e-6f);
        EXPECT_NEAR(ApplyEase(e, 1.f), 1.f, 1e-6f);
    }
    EXPECT_GT(ApplyEase(Ease::OutBack, 0.7f), 1.f) << "overshoots";
    EXPECT_EQ(ParseEase("outBack"), Ease::OutBack);
    EXPECT_EQ(ParseEase("sideways"), std::nullopt);
}

TEST_F(TweenTest, MovesWithTheDefaultOutQuadAndCallsBackOnceAtTheEnd)
{
    card.Transform().SetAnchoredPosition({0, 0});
    int completions = 0;
    auto move = MoveAnchoredTo(card, {100, -40}, 1.f);
    // Set before the tween is moved into the runner; afterwards only the handle is left.
    move->OnComplete([&] { ++completions; });
    const TweenHandle handle = RunTween(card, std::move(move));
    Frames(5); // 0.5 s
    // Out-quad at half time is 0.75, so x is 75 of 100 and y is -30 of -40.
    EXPECT_NEAR(card.Transform().AnchoredPosition().x, 75.f, 1e-3f) << "out-quad at half time";
    EXPECT_NEAR(card.Transform().AnchoredPosition().y, -30.f, 1e-3f);
    EXPECT_TRUE(handle.Running());
    EXPECT_EQ(completions, 0);
    Frames(5);
    EXPECT_EQ(card.Transform().AnchoredPosition(), (Vec2{100, -40})) << "lands exactly";
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(handle.Running());
    // Further frames would show a finished tween that is still stepped or calls back again.
    Frames(3);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, WorldMoveScaleRotateAndFadeReachTheirTargets)
{
    GameObject& parent = app.Objects().CreateObject("Parent");
    // The doubled parent makes world and local positions differ, so a move that mixed them up
    // would miss its target.
    parent.Transform().SetScale(2.f);
    GameObject& child = parent.CreateChild("Child");
    auto& tinted = child.AddComponent<Tinted>();
    RunTween(child, Parallel(MoveTo(child, {300, 500}, 0.5f), ScaleTo(child, 3.f, 0.5f), RotateTo(child, 90.f, 0.5f),
                             FadeTo(child, 0.f, 0.5f)));
    // At 0.4 of 0.5 s the fade must be under way but not finished; three more frames carry it past
    // the end.
    Frames(4);
    EXPECT_GT(tinted.alpha, 0.f);
    EXPECT_LT(tinted.alpha, 1.f);
    Frames(3);
    const Vec2 world = child.Transform().WorldPosition();
    EXPECT_NEAR(world.x, 300.f, 1e-3f);
    EXPECT_NEAR(world.y, 500.f, 1e-3f);
    EXPECT_EQ(child.Transform().Scale(), (Vec2{3, 3}));
    EXPECT_FLOAT_EQ(child.Transform().Rotation(), 90.f);
    EXPECT_FLOAT_EQ(tinted.alpha, 0.f);
}

TEST_F(TweenTest, SequenceRunsStepsInOrderAndCarriesLeftOverTime)
{
    std::vector<std::string> order;
    auto sequence = Sequence(MoveAnchoredTo(card, {10, 0}, 0.25f), Call([&] { order.push_back("call"); }),
                             Delay(0.1f), ScaleTo(card, 2.f, 0.25f));
    sequence->OnComplete([&] { order.push_back("done"); });
    // Stepped by hand: 0.3 s finishes the move (0.25) and leaves 0.05 for the rest.
    sequence->Step(0.3f);
    EXPECT_EQ(card.Transform().AnchoredPosition().x, 10.f);
    // The call takes no time, so it runs in the same step in which the move ends. The delay then
    // uses the remaining 0.05 s and has 0.05 s to go.
    EXPECT_EQ(order, (std::vector<std::string>{"call"}));
    EXPECT_FLOAT_EQ(card.Transform().Scale().x, 1.f) << "still in the delay";
    const float left = sequence->Step(0.5f); // 0.05 delay + 0.25 scale, 0.2 over
    // Step returns the time it did not need: 0.5 - 0.05 - 0.25 = 0.2.
    EXPECT_NEAR(left, 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(card.Transform().Scale().x, 2.f);
    EXPECT_EQ(order, (std::vector<std::string>{"call", "done"}));
}

TEST_F(TweenTest, ParallelEndsWithItsLongestPart)
{
    int done = 0;
    auto parallel = Parallel(MoveAnchoredTo(card, {10, 0}, 0.2f), ScaleTo(card, 2.f, 0.6f));
    parallel->OnComplete([&] { ++done; });
    // The move ended at 0.2 s, but the scale has 0.2 s left, so the group is not done.
    parallel->Step(0.4f);
    EXPECT_EQ(card.Transform().AnchoredPosition().x, 10.f);
    EXPECT_EQ(done, 0);
    // The scale uses 0.2 s of this step and hands back 0.1 s.
    EXPECT_NEAR(parallel->Step(0.3f), 0.1f, 1e-5f);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, DestroyingTheTargetKillsTheTweenWithoutItsCallback)
{
    GameObject& host = app.Objects().CreateObject("Host");
    GameObject& target = app.Objects().CreateObject("Target");
    int completions = 0;
    // Run on another host, so only the target's handle can tell that it is gone.
    auto move = MoveAnchoredTo(target, {100, 0}, 0.5f);
    // Holds a reference to the target, so running it after the target was freed would touch dead
    // memory.
    move->OnComplete([&] { ++completions; target.SetName("touched after death"); });
    const TweenHandle handle = RunTween(host, Sequence(Delay(0.1f), std::move(move)));
    // 0.2 s takes the sequence past its delay and into the move, so the target is lost in the
    // middle of a running step.
    Frames(2);
    target.Destroy(); // marked: the tween stops at once, before the object is freed
    Frames(10);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(handle.Running());
    // The host is still alive, and its runner must have dropped the whole sequence.
    EXPECT_EQ(TweenRunner::Of(host).Count(), 0u);
}

TEST_F(TweenTest, TweensDieWithTheirHostAndPauseWhileItIsInactive)
{
    int completions = 0;
    auto move = MoveAnchoredTo(card, {100, 0}, 0.5f);
    move->OnComplete([&] { ++completions; });
    const TweenHandle handle = RunTween(card, std::move(move));
    Frames(2);
    card.SetActive(false);
    const Vec2 paused = card.Transform().AnchoredPosition();
    // These frames are twice the tween's length, so any progress while inactive would show.
    Frames(10);
    EXPECT_EQ(card.Transform().AnchoredPosition(), paused);
    card.SetActive(true);
    card.Destroy();
    Frames(10);
    EXPECT_EQ(completions, 0);
    // The handle can still be asked after the host and its runner are gone, and then reads as not
    // running.
    EXPECT_FALSE(handle.Running());
}

TEST_F(TweenTest, KillStopsOneTweenAndCallbacksMayStartMore)
{
    int second = 0;
    TweenHandle killed = RunTween(card, MoveAnchoredTo(card, {100, 0}, 1.f));
    auto first = Delay(0.1f);
    // The runner is stepping its tweens when this starts another one, so adding to it must not
    // disturb that pass.
    first->OnComplete([&] {
        auto next = Delay(0.1f);
        next->OnComplete([&] { ++second; });
        RunTween(card, std::move(next)); // started from inside the runner's own step
    });
    RunTween(card, std::move(first));
    // One frame completes the short delay and moves the other tween a little way, so the kill
    // happens in mid-move.
    Frames(1);
    killed.Kill();
    const Vec2 at = card.Transform().AnchoredPosition();
    Frames(5);
    EXPECT_EQ(card.Transform().AnchoredPosition(), at);
    // The follow-up tween ran to its end although the other one was killed in the meantime.
    EXPECT_EQ(second, 1);
    EXPECT_EQ(TweenRunner::Of(card).Count(), 0u);
}

} // namespace
} // namespace engine
