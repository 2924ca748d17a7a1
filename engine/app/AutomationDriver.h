#pragma once

#include "engine/scene/NodeQuery.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Application;
class GameObject;

// The command table of `parkfuse --headless --script FILE`: one JSON object a line in, exactly one
// JSON line out ({"ok":true,...} or {"ok":false,"error":"..."}). The engine registers frames, wait,
// until, clock, find, tree, state, focus and quit (and, in a build with the tests, killpoint:
// the process kills itself at a chosen store commit); commands that need drawing or input (tap, drag,
// press, move, release, type, key, screenshot) and the game's (ads, events) answer "not available"
// until whoever provides them registers a handler under that name.
//
//     app.Driver().Register("events", [&](const nlohmann::json& request) {
//         return nlohmann::json{{"events", sink.Sent()}};   // "ok":true is added
//     });
//
// A handler returns the reply's fields; AutomationDriver::Fail(message) makes an error reply.
// Exceptions (such as a missing field read with at()) become error replies too.
class AutomationDriver {
public:
    using Handler = std::function<nlohmann::json(const nlohmann::json& request)>;

    AutomationDriver(Application& app, double fixedDelta);

    void Register(std::string name, Handler handler); // replaces an existing handler
    bool Has(std::string_view name) const;

    // `state` answers {"scene": NAME} merged with what the provider gives.
    void SetStateProvider(std::function<nlohmann::json()> provider) { mStateProvider = std::move(provider); }
    // What counts as visible for "until" and "text" lookups (default: active in hierarchy).
    void SetVisibilityTest(VisibilityTest test) { mVisible = std::move(test); }
    bool IsVisible(const GameObject& object) const { return mVisible(object); }

    nlohmann::json Execute(const nlohmann::json& request);
    // Parses one line and answers it; the reply is one line of JSON without the newline.
    std::string ExecuteLine(std::string_view line);
    // True once "quit" has run.
    bool Finished() const { return mFinished; }

    // For handlers: frames of the fixed frame time (--dt).
    void RunFrames(long count);
    double FixedDelta() const { return mFixedDelta; }
    Application& App() const { return mApp; }
    void SetFixedDelta(double dt) { mFixedDelta = dt; }
    // The node a request names by "node" (a path) or "text" (what it shows); none fills `error`.
    GameObject* ResolveNode(const nlohmann::json& request, std::string& error) const;
    // exists, active, rect, text, interactable of a node.
    nlohmann::json Describe(const GameObject* object) const;

    static nlohmann::json Fail(std::string message) { return {{"ok", false}, {"error", std::move(message)}}; }

private:
    void RegisterBuiltins();
    nlohmann::json Frames(const nlohmann::json& request);
    nlohmann::json Wait(const nlohmann::json& request);
    nlohmann::json Until(const nlohmann::json& request);
    nlohmann::json Clock(const nlohmann::json& request);
    nlohmann::json KillPointCommand(const nlohmann::json& request);
    nlohmann::json Find(const nlohmann::json& request);
    nlohmann::json Tree(const nlohmann::json& request);
    nlohmann::json State(const nlohmann::json& request);
    nlohmann::json TreeOf(const GameObject& object) const;
    nlohmann::json TimeFields() const;

    Application& mApp;
    double mFixedDelta;
    std::map<std::string, Handler, std::less<>> mHandlers;
    std::function<nlohmann::json()> mStateProvider;
    VisibilityTest mVisible;
    bool mFinished = false;
};

} // namespace engine
