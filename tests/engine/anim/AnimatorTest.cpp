/*
 * Tests keyframe tracks, clip parsing and the Animator that plays clips on an object. The track
 * and clip tests call those types directly. The others build one object from a JSON node with a
 * small hook component beside the Animator, then step the application in fixed frames and read the
 * pose, the colour and the messages heard. The hook type has to be registered before a node naming
 * it is built, which the fixture's constructor sees to.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/Messages.h"
#include "engine/app/Application.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/scene/TemplateFactory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

constexpr double kFrame = 0.1;

// The game's animation-event hook in miniature: hides its object, counts what it hears.
class Hooks : public Component {
public:
    bool HandleMessage(std::string_view name) override
    {
        // Noted before the name is judged, so messages it does not handle are in the list as well.
        heard.emplace_back(name);
        if (name == "HideSelf")
            Object().SetActive(false);
        // The answer tells the sender whether the message was handled; SendObjectMessage counts
        // these.
        return name == "HideSelf" || name == "Ping";
    }
    std::optional<float> Alpha() const override { return tint.a / 255.f; }
    // Changes only the alpha byte and rounds to the nearest: 0.5 gives 127.5 + 0.5, so 128.
    void SetAlpha(float a) override { tint.a = static_cast<std::uint8_t>(a * 255.f + 0.5f); }
    std::optional<Color> Tint() const override { return tint; }
    // Overwrites all four channels, alpha included, so an alpha track has to be applied after a
    // colour track to have its say.
    void SetTint(Color c) override { tint = c; }

    std::vector<std::string> heard;
    Color tint;
};

class AnimatorTest : public ::testing::Test {
protected:
    // Builds the object anew and points object and hooks at it. An empty state name leaves the
    // Animator without a state to start in, so the test calls Play itself.
    Animator& Make(const char* clips, const char* state = "")
    {
        nlohmann::json node = {{"name", "Finger"},
                               {"components", {{{"type", "Hooks"}},
                                               {{"type", "Animator"}, {"state", state}, {"clips", nlohmann::json::parse(clips)}}}}};
        auto result = app.Templates().InstantiateNode(node, "test");
        EXPECT_TRUE(result.report.Ok());
        object = result.root;
        hooks = object->GetComponent<Hooks>();
        return *object->GetComponent<Animator>();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            app.RunFrame(kFrame);
    }

    Application app;
    // Both pointers are set by Make and null before it; the fixture does not own what they point
    // to.
    GameObject* object = nullptr;
    Hooks* hooks = nullptr;

public:
    AnimatorTest() { app.Registry().Register<Hooks>("Hooks"); }
};

TEST(AnimationTrackTest, InterpolatesBetweenKeysAndHoldsOutside)
{
    AnimationTrack track{AnimatedProperty::Position,
                         {{0.f, {0, 0}}, {1.f, {10, 20}}, {2.f, {10, 20}}, {3.f, {0, 0}, Ease::InQuad}}};
    // The ease of a key shapes the stretch leading up to it: at 2.5 half of the way to the last
    // key is done, InQuad makes that 0.25, and 10 falls to 7.5 where a straight line would give 5.
    struct Case {
        float time;
        float x;
    } cases[] = {{-1.f, 0.f}, {0.f, 0.f}, {0.25f, 2.5f}, {1.f, 10.f}, {1.5f, 10.f}, {2.5f, 7.5f}, {3.f, 0.f}, {9.f, 0.f}};
    for (const auto& c : cases)
        EXPECT_NEAR(track.Sample(c.time)[0], c.x, 1e-5f) << "at " << c.time;
    EXPECT_NEAR(track.Sample(0.5f)[1], 10.f, 1e-5f);
}

TEST(AnimationClipTest, MalformedDataIsRefusedWithAReason)
{
    // Each text is valid JSON with a single defect, so the refusal has to come from Parse and not
    // from the JSON reader.
    const char* bad[] = {
        R"({"tracks": {"wobble": [{"t": 0, "v": 1}]}})",
        R"({"tracks": {"alpha": []}})",
        R"({"tracks": {"alpha": [{"v": 1}]}})",
        R"({"tracks": {"alpha": [{"t": 0, "v": "high"}]}})",
        R"({"tracks": {"color": [{"t": 0, "v": "red"}]}})",
        R"({"tracks": {"alpha": [{"t": 0, "v": 1, "ease": "wobbly"}]}})",
        R"({"events": [{"t": 1}]})",
        R"({"duration": -1})",
        R"([1, 2])",
    };
    for (const char* text : bad) {
        // Fresh for each text, so a reason left from the one before cannot pass for this one's.
        std::string error;
        EXPECT_FALSE(AnimationClip::Parse("Bad", nlohmann::json::parse(text), error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST_F(AnimatorTest, PlaysKeyframedPropertiesOfAStateByName)
{
    Animator& animator = Make(R"({
        "Earn": {"tracks": {
            "position": [{"t": 0, "v": [0, 0]}, {"t": 1, "v": [0, -40]}],
            "scale": [{"t": 0, "v": 1}, {"t": 1, "v": 2}],
            "rotation": [{"t": 0, "v": 0}, {"t": 1, "v": 90}],
            "color": [{"t": 0, "v": "#FF0000"}, {"t": 1, "v": "#0000FF"}],
            "alpha": [{"t": 0, "v": 1}, {"t": 1, "v": 0}]}}})");
    EXPECT_TRUE(animator.HasState("Earn"));
    EXPECT_FALSE(animator.Play("Missing"));
    ASSERT_TRUE(animator.Play("Earn"));
    // Half a second into clips of one second, so each property stands halfway between its two
    // keys.
    Frames(5);
    const RectTransform& rect = object->Transform();
    EXPECT_NEAR(rect.AnchoredPosition().y, -20.f, 1e-4f);
    EXPECT_NEAR(rect.Scale().x, 1.5f, 1e-4f);
    EXPECT_NEAR(rect.Rotation(), 45.f, 1e-4f);
    EXPECT_EQ(hooks->tint.r, 128);
    EXPECT_EQ(hooks->tint.b, 128);
    EXPECT_EQ(hooks->tint.a, 128) << "the alpha track wins over the colour's alpha";
    EXPECT_TRUE(animator.IsPlaying());
    // Runs to 1.5 s, well past the end, to show that the pose stays on the last key.
    Frames(10);
    EXPECT_FALSE(animator.IsPlaying()) << "a clip without looping ends";
    EXPECT_EQ(rect.AnchoredPosition(), (Vec2{0, -40})) << "and holds its last pose";
    EXPECT_EQ(animator.State(), "Earn");
}

TEST_F(AnimatorTest, LoopingClipsWrapAndFireTheirEventsEveryRound)
{
    Animator& animator = Make(R"({"Idle": {"loop": true, "duration": 0.5,
        "tracks": {"position": [{"t": 0, "v": [0, 0]}, {"t": 0.5, "v": [50, 0]}]},
        "events": [{"t": 0.25, "call": "Ping"}]}})", "Idle");
    Frames(13); // the initial state starts in the first frame
    EXPECT_TRUE(animator.IsPlaying());
    // The event times fall between frames of 0.1 s, so an event has to fire when the time passes
    // it and not when it is met exactly; the fourth would come at 1.75 s.
    EXPECT_EQ(std::count(hooks->heard.begin(), hooks->heard.end(), "Ping"), 3) << "at 0.25, 0.75 and 1.25 s";
    EXPECT_NEAR(animator.Time(), 0.3f, 1e-4f) << "1.3 s into a 0.5 s loop";
    // 0.3 s of the 0.5 s stretch to 50 gives 30.
    EXPECT_NEAR(object->Transform().AnchoredPosition().x, 30.f, 1e-3f);
}

TEST_F(AnimatorTest, EndOfClipEventCallsTheObjectsHookThenTheNextState)
{
    // No durations are given, so a clip ends at its last key, Click at 0.2 s; an event without a
    // time belongs to that end.
    Animator& animator = Make(R"({
        "Click": {"tracks": {"scale": [{"t": 0, "v": 1}, {"t": 0.2, "v": 0.8}]}, "next": "Idle",
                  "events": [{"call": "Ping"}]},
        "Idle": {"loop": true, "tracks": {"scale": [{"t": 0, "v": 1}, {"t": 1, "v": 1}]}},
        "Vanish": {"tracks": {"alpha": [{"t": 0, "v": 1}, {"t": 0.3, "v": 0}]}, "events": [{"call": "HideSelf"}]}})");
    std::vector<std::string> ended;
    animator.SetOnClipEnd([&](const std::string& state) { ended.push_back(state); });
    animator.Play("Click");
    Frames(1);
    EXPECT_TRUE(hooks->heard.empty()) << "end events wait for the end";
    // The third frame makes 0.3 s, past the end of Click with a frame to spare for rounding.
    Frames(2);
    EXPECT_EQ(hooks->heard, (std::vector<std::string>{"Ping"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"Click"}));
    EXPECT_EQ(animator.State(), "Idle");
    EXPECT_TRUE(animator.IsPlaying());

    animator.Play("Vanish");
    Frames(4);
    EXPECT_FALSE(object->ActiveSelf()) << "HideSelf hid the object";
    // The last pose has to be applied even though the end event switches the object off.
    EXPECT_EQ(hooks->tint.a, 0);
}

TEST_F(AnimatorTest, UnknownMessagesAreCountedAsUnhandled)
{
    // An Animator without clips, so the hook is the component that answers here.
    Make(R"({})");
    EXPECT_EQ(SendObjectMessage(*object, "Ping"), 1u);
    EXPECT_EQ(SendObjectMessage(*object, "Nobody"), 0u);
}

} // namespace
} // namespace engine
