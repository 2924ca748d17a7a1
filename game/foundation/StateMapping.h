#pragma once

#include "engine/routine/Routine.h"

#include <functional>

namespace engine {
class Component;
class GameObject;
}

namespace Vornhal {

// One state of a state machine driven by StateMachineRunner: what to do on entering and leaving
// it and at each step. Every callback starts as a do-nothing default, so a state sets only what
// it needs.
class StateMapping {
public:
    using Call = std::function<void()>;
    using RoutineCall = std::function<engine::Routine()>;
    using StepCall = std::function<void(float)>;
    using CollisionCall = std::function<void(engine::GameObject&)>;

    explicit StateMapping(int stateValue = 0) : state(stateValue) {}

    int state;
    bool hasEnterRoutine = false;
    Call EnterCall = DoNothing;
    RoutineCall EnterRoutine = DoNothingRoutine;
    bool hasExitRoutine = false;
    Call ExitCall = DoNothing;
    RoutineCall ExitRoutine = DoNothingRoutine;
    Call Finally = DoNothing;
    StepCall Update = DoNothingFloat;      // every frame, with the frame time
    StepCall LateUpdate = DoNothingFloat;  // every frame after all other frame work
    StepCall FixedUpdate = DoNothingFloat; // every physics step, with the step time
    CollisionCall OnCollisionEnter = DoNothingCollision;

    static void DoNothing() {}
    static void DoNothingFloat(float) {}
    static void DoNothingCollision(engine::GameObject&) {}
    static void DoNothingCollider(engine::GameObject&) {}
    static engine::Routine DoNothingRoutine();
};

// A state machine as the runner sees it.
class IStateMachine {
public:
    virtual ~IStateMachine() = default;
    // The component hosting the machine; its steps run only while that is enabled. Null: none.
    virtual const engine::Component* HostComponent() const = 0;
    virtual StateMapping* CurrentStateMap() = 0;
    // Between two states (exit or enter still running): no steps then.
    virtual bool IsInTransition() const = 0;
};

} // namespace Vornhal
