/*
 * Drives the hook components through a real application: a test builds objects, subscribes to a
 * component's event or fills in callbacks, runs frames and compares a log of what was heard.
 * Subscribers are added with Add, which gives back the id that Remove takes. The state machine
 * tests share a fixture whose runner calls a recording machine, so the order of the log shows the
 * order of the steps. Other tests reach the components by name, through the component registry, a
 * JSON template or an object message.
 */
#include "game/foundation/AnimationEvents.h"
#include "game/foundation/CustomStateMachine.h"
#include "game/foundation/GravityController.h"
#include "game/foundation/StateMachineRunner.h"
#include "game/foundation/TriggerCollider3D.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Messages.h"
#include "engine/app/Application.h"
#include "engine/input/Collider2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/scene/TemplateFactory.h"
#include "game/GameComponents.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using engine::GameObject;
using namespace Vornhal;

namespace {

TEST(HooksTest, HideSelfHidesAndOnCompleteReachesOnlySubscribers)
{
    engine::Application app;
    GameObject& obj = app.Objects().CreateObject("Effect");
    auto& events = obj.AddComponent<AnimationEvents>();
    events.OnComplete(); // nobody listens: nothing happens
    events.HideSelf();
    EXPECT_FALSE(obj.ActiveSelf());

    // OnComplete is called twice from here, but only the call between Add and Remove may be heard,
    // so the list holds the object once.
    std::vector<GameObject*> heard;
    const auto id = events._OnComplete.Add([&](GameObject& o) { heard.push_back(&o); });
    events.OnComplete();
    events._OnComplete.Remove(id);
    events.OnComplete();
    EXPECT_EQ(heard, std::vector<GameObject*>{&obj});
}

TEST(HooksTest, EventChangesFromManyThreadsAreAllKept)
{
    HookEvent<int> event;
    std::atomic<int> calls{0};
    // Each thread writes ids to its own vector, so the event is the only thing the threads change
    // together. The outer vector has its full size before they start, which keeps the captured
    // references valid.
    std::vector<std::vector<uint64_t>> ids(4);
    std::vector<std::thread> threads;
    for (auto& mine : ids)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i)
                mine.push_back(event.Add([&](int n) { calls += n; }));
        });
    for (auto& t : threads)
        t.join();
    event.Invoke(1);
    // 4 threads add 200 handlers each and one Invoke passes 1 to each of them: 800. A lost Add
    // would make the sum smaller.
    EXPECT_EQ(calls.load(), 800);

    // The threads were joined above. Clearing the vector while one was still joinable would end
    // the program.
    threads.clear();
    for (auto& mine : ids)
        threads.emplace_back([&] {
            for (uint64_t id : mine)
                event.Remove(id);
        });
    for (auto& t : threads)
        t.join();
    EXPECT_TRUE(event.Empty());
}

// The engine's colliders meeting on the canvas: one object's collider entering and leaving another's.
TEST(HooksTest, TriggerHearsCollidersEnterAndLeaveItsOwn)
{
    engine::Application app;
    GameObject& self = app.Objects().CreateObject("Self");
    for (GameObject* o : {&self, &app.Objects().CreateObject("Other")}) {
        o->Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        o->Transform().SetSize({100.f, 100.f});
        o->Transform().SetLocalPosition({0.f, 0.f});
    }
    self.AddComponent<engine::BoxCollider2D>();
    auto& trigger = self.AddComponent<TriggerCollider3D>();
    // Root objects are indexed in order of creation, so 1 is the object made in the loop above.
    GameObject& other = app.Objects().Root(1);
    auto& circle = other.AddComponent<engine::CircleCollider2D>();
    circle.mRadius = 20.f;
    other.Transform().SetLocalPosition({200.f, 0.f});

    std::vector<std::string> log;
    trigger._OnTriggerEnter.Add([&](GameObject& a, engine::Collider2D& b) {
        log.push_back("in " + a.Name() + " " + b.Object().Name() + (&b == &circle ? " circle" : ""));
    });
    trigger._OnTriggerExit.Add([&](GameObject& a, engine::Collider2D& b) {
        log.push_back("out " + a.Name() + " " + b.Object().Name());
    });
    // The box reaches 50 from its centre and the circle's radius is 20, so they touch while the
    // centres are at most 70 apart along the axis. That is why 69 enters and -71 leaves. The steps
    // run in order, and each depends on the contact the one before it left behind.
    const struct {
        float x;
        std::vector<std::string> heard;
    } steps[] = {
        {200.f, {}},
        {69.f, {"in Self Other circle"}}, // the circle's edge reaches the box's side at 50
        {0.f, {}},                        // still inside: no second enter
        {-71.f, {"out Self Other"}},
        {-60.f, {"in Self Other circle"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.x);
        log.clear();
        other.Transform().SetLocalPosition({step.x, 0.f});
        app.RunFrame(0.1);
        EXPECT_EQ(log, step.heard);
    }
    // Turned by 45 degrees, the box's corner reaches 70.7 along the axis, past its side at 50.
    other.Transform().SetLocalPosition({0.f, 85.f});
    log.clear();
    app.RunFrame(0.1);
    // The circle's lower edge is at 85 - 20 = 65, above the unturned box's side at 50, so the
    // contact from the last step ends.
    EXPECT_EQ(log, std::vector<std::string>{"out Self Other"});
    log.clear();
    self.Transform().SetRotation(45.f);
    app.RunFrame(0.1);
    // Nothing but the box's rotation changed: its corner at 70.7 now reaches past the circle's
    // edge at 65.
    EXPECT_EQ(log, std::vector<std::string>{"in Self Other circle"});
    other.Transform().SetLocalPosition({0.f, 95.f});
    log.clear();
    app.RunFrame(0.1);
    // 95 - 20 = 75 lies beyond the corner at 70.7.
    EXPECT_EQ(log, std::vector<std::string>{"out Self Other"});

    // A collider that goes away ends its contact without an exit naming it.
    other.Transform().SetLocalPosition({0.f, 0.f});
    app.RunFrame(0.1);
    log.clear();
    other.SetActive(false);
    app.RunFrame(0.1);
    other.SetActive(true);
    app.RunFrame(0.1);
    // The log was cleared after the first contact, so this single entry comes from the reactivated
    // collider. It counts as a new contact, and the deactivation itself logged nothing.
    EXPECT_EQ(log, std::vector<std::string>{"in Self Other circle"});
}

// A state machine that is its own host component. It writes down which step callbacks ran, and the
// tests switch its transition flag or its enabled state directly.
class TestMachine : public engine::Component, public IStateMachine {
public:
    StateMapping mapping{1};
    bool inTransition = false;
    std::vector<std::string> calls;

    TestMachine()
    {
        mapping.Update = [this](float) { calls.push_back("update"); };
        mapping.LateUpdate = [this](float) { calls.push_back("late"); };
        // A step of any other length is logged as "fixed?", which makes the comparison of the
        // calls fail.
        mapping.FixedUpdate = [this](float dt) { calls.push_back(dt == FixedStep::kStep ? "fixed" : "fixed?"); };
    }
    const engine::Component* HostComponent() const override { return this; }
    StateMapping* CurrentStateMap() override { return &mapping; }
    bool IsInTransition() const override { return inTransition; }
};

// The members are initialised in the order they are declared, so the application must stay first:
// the object and its components are created from it. The constructor body then puts the machine on
// the runner's list by hand.
class RunnerTest : public ::testing::Test {
protected:
    engine::Application app;
    GameObject& obj = app.Objects().CreateObject("Machines");
    TestMachine& machine = obj.AddComponent<TestMachine>();
    StateMachineRunner& runner = obj.AddComponent<StateMachineRunner>();
    RunnerTest() { runner.stateMachineList.push_back(&machine); }
    using Calls = std::vector<std::string>;
};

TEST_F(RunnerTest, RunsFixedStepsThenTheFrameThenTheLateStep)
{
    app.RunFrame(0.04);
    // 0.04 seconds of frame time hold two fixed steps, and both run before the single update and
    // late update.
    EXPECT_EQ(machine.calls, (Calls{"fixed", "fixed", "update", "late"}));
}

TEST_F(RunnerTest, MachineInTransitionOrWithDisabledHostGetsNoSteps)
{
    machine.inTransition = true;
    app.RunFrame(0.04);
    EXPECT_TRUE(machine.calls.empty());
    machine.inTransition = false;
    machine.SetEnabled(false);
    // Calling the runner directly shows that it checks the host's enabled state itself and does
    // not rely on the frame loop to skip the machine.
    runner.RunUpdate(0.1f);
    EXPECT_TRUE(machine.calls.empty());
}

TEST_F(RunnerTest, CustomUpdateLeavesTheCallsToTheOwner)
{
    runner.useCustomUpdate = true;
    // With custom update on, the frame makes no calls. The direct calls below do go through, in
    // the order in which the owner makes them.
    app.RunFrame(0.04);
    EXPECT_TRUE(machine.calls.empty());
    runner.RunUpdate(0.1f);
    runner.RunLateUpdate(0.1f);
    runner.RunFixedUpdate(FixedStep::kStep);
    EXPECT_EQ(machine.calls, (Calls{"update", "late", "fixed"}));
}

TEST(HooksTest, DefaultMappingDoesNothingAndGravityFollowsTheTilt)
{
    StateMapping mapping;
    mapping.EnterCall();
    mapping.Update(1.f);
    auto routine = mapping.EnterRoutine(); // ends at once once started; dropped unstarted here

    engine::Application app;
    GameObject& obj = app.Objects().CreateObject("World");
    auto& gravity = obj.AddComponent<GravityController>();
    app.RunFrame(0.04);
    EXPECT_EQ(gravity.Gravity(), (engine::Vec2{0.f, 0.f})); // no accelerometer
    gravity.SetAccelerationSource([] { return engine::Vec2{0.5f, -1.f}; });
    app.RunFrame(0.04);
    // Each axis is the source's value times 9.8, so 0.5 gives 4.9 and -1 gives -9.8.
    EXPECT_FLOAT_EQ(gravity.Gravity().x, 4.9f);
    EXPECT_FLOAT_EQ(gravity.Gravity().y, -9.8f);
}

// The animator tells the state machines beside it of each state it enters and leaves.
TEST(HooksTest, AnimatorStateChangesReachTheStateMachines)
{
    engine::Application app;
    RegisterGameComponents(app.Registry());
    // The first state machine names no state and hears about all of them; the second is limited to
    // Idle.
    const auto node = nlohmann::json::parse(R"({"name": "Finger", "components": [
        {"type": "Animator", "state": "Pop", "clips": {
            "Pop": {"duration": 0.2, "next": "Idle"},
            "Idle": {"loop": true, "duration": 1}}},
        {"type": "CustomStateMachine"},
        {"type": "CustomStateMachine", "state": "Idle"}]})");
    auto result = app.Templates().InstantiateNode(node, "test");
    ASSERT_TRUE(result.report.Ok());
    const auto machines = result.root->GetComponents<CustomStateMachine>();
    ASSERT_EQ(machines.size(), 2u);
    std::vector<std::string> every, idle;
    engine::Animator* told = nullptr;
    // The animator pointer is copied into the handler because the parameter is gone once this
    // lambda returns. The log is captured by reference and so has to be a variable of the test.
    auto listen = [](std::vector<std::string>& heard, CustomStateMachine& machine, engine::Animator** animator) {
        machine._OnStateEnter.Add([&heard, animator](engine::Animator& a, const AnimatorStateInfo& info, int layer) {
            heard.push_back("enter " + info.name + " " + std::to_string(layer));
            if (animator)
                *animator = &a;
        });
        machine._OnStateExit.Add([&heard](engine::Animator&, const AnimatorStateInfo& info, int) {
            // A normalized time of 1 or more means the clip ran to its end, so "done" tells a
            // finished state from one that was cut short.
            heard.push_back("exit " + info.name + (info.normalizedTime >= 1.f ? " done" : ""));
        });
    };
    listen(every, *machines[0], &told);
    listen(idle, *machines[1], nullptr);

    app.RunFrame(0.1); // starts Pop
    app.RunFrame(0.1);
    app.RunFrame(0.1); // Pop ends: Idle
    auto& animator = *result.root->GetComponent<engine::Animator>();
    EXPECT_EQ(told, &animator);
    // Play cuts Idle short before it enters Pop again, and Stop then leaves Pop early. Neither
    // exit is therefore marked "done".
    animator.Play("Pop");
    animator.Stop();
    EXPECT_EQ(every, (std::vector<std::string>{"enter Pop 0", "exit Pop done", "enter Idle 0", "exit Idle",
                                               "enter Pop 0", "exit Pop"}));
    EXPECT_EQ(idle, (std::vector<std::string>{"enter Idle 0", "exit Idle"}));
}

TEST(HooksTest, HooksAreRegisteredByName)
{
    engine::Application app;
    RegisterGameComponents(app.Registry());
    for (const char* name : {"AnimationEvents", "CustomStateMachine", "TriggerCollider3D", "ParticleCollider",
                             "GravityController", "StateMachineRunner"})
        EXPECT_NE(app.Registry().Find(name), nullptr) << name;
    EXPECT_NE(app.Registry().Find("GravityController")->FindProperty("Force"), nullptr);
}

} // namespace

namespace {

TEST(HooksMessages, AnimationDataReachesTheEventsByName)
{
    engine::Application app;
    GameObject& obj = app.Objects().CreateObject("Effect");
    auto& events = obj.AddComponent<Vornhal::AnimationEvents>();
    int completed = 0;
    events._OnComplete.Add([&](GameObject&) { ++completed; });
    // One component on the object takes each message, so the result is 1. HideSelf does not raise
    // OnComplete, which leaves the counter at 1.
    EXPECT_EQ(engine::SendObjectMessage(obj, "OnComplete"), 1u);
    EXPECT_EQ(engine::SendObjectMessage(obj, "HideSelf"), 1u);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(obj.ActiveSelf());
}

} // namespace
