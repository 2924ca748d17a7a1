#include "game/foundation/AnimationEvents.h"
#include "game/foundation/GravityController.h"
#include "game/foundation/StateMachineRunner.h"
#include "game/foundation/TriggerCollider3D.h"

#include "engine/anim/Messages.h"
#include "engine/app/Application.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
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
    EXPECT_EQ(calls.load(), 800);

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

TEST(HooksTest, TriggerPassesBothObjects)
{
    engine::Application app;
    GameObject& self = app.Objects().CreateObject("Self");
    GameObject& other = app.Objects().CreateObject("Other");
    auto& trigger = self.AddComponent<TriggerCollider3D>();
    std::vector<std::string> log;
    trigger._OnTriggerEnter.Add([&](GameObject& a, GameObject& b) { log.push_back("in " + a.Name() + " " + b.Name()); });
    trigger._OnTriggerExit.Add([&](GameObject& a, GameObject& b) { log.push_back("out " + a.Name() + " " + b.Name()); });
    trigger.OnTriggerEnter(other);
    trigger.OnTriggerExit(other);
    EXPECT_EQ(log, (std::vector<std::string>{"in Self Other", "out Self Other"}));
}

class TestMachine : public engine::Component, public IStateMachine {
public:
    StateMapping mapping{1};
    bool inTransition = false;
    std::vector<std::string> calls;

    TestMachine()
    {
        mapping.Update = [this](float) { calls.push_back("update"); };
        mapping.LateUpdate = [this](float) { calls.push_back("late"); };
        mapping.FixedUpdate = [this](float dt) { calls.push_back(dt == FixedStep::kStep ? "fixed" : "fixed?"); };
    }
    const engine::Component* HostComponent() const override { return this; }
    StateMapping* CurrentStateMap() override { return &mapping; }
    bool IsInTransition() const override { return inTransition; }
};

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
    EXPECT_EQ(machine.calls, (Calls{"fixed", "fixed", "update", "late"}));
}

TEST_F(RunnerTest, MachineInTransitionOrWithDisabledHostGetsNoSteps)
{
    machine.inTransition = true;
    app.RunFrame(0.04);
    EXPECT_TRUE(machine.calls.empty());
    machine.inTransition = false;
    machine.SetEnabled(false);
    runner.RunUpdate(0.1f);
    EXPECT_TRUE(machine.calls.empty());
}

TEST_F(RunnerTest, CustomUpdateLeavesTheCallsToTheOwner)
{
    runner.useCustomUpdate = true;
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
    EXPECT_FLOAT_EQ(gravity.Gravity().x, 4.9f);
    EXPECT_FLOAT_EQ(gravity.Gravity().y, -9.8f);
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
    EXPECT_EQ(engine::SendObjectMessage(obj, "OnComplete"), 1u);
    EXPECT_EQ(engine::SendObjectMessage(obj, "HideSelf"), 1u);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(obj.ActiveSelf());
}

} // namespace
