/*
 * Runs JSON commands against a live application, so that a script can step frames, wait for
 * conditions and inspect the object tree. A line of text is parsed by ExecuteLine, looked up by
 * its "cmd" in the handler table by Execute, and answered with one JSON object. Commands that take
 * time call the application's RunFrame with the fixed delta, so game time moves only as far as
 * they ask. Commands about a node share ResolveNode, which turns a path or a displayed text into
 * an object.
 */
#include "engine/app/AutomationDriver.h"

#include "engine/app/Application.h"
#include "engine/app/FrameClock.h"
#include "engine/app/WallClock.h"
#include "engine/prefs/KillPoint.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/BoundedJson.h"

#include <cmath>

namespace engine {

namespace {

// Caps one command's run: at 1/60 s a frame this is about 166,667 game seconds.
constexpr long kMaxFrames = 10'000'000;
constexpr double kDefaultTimeout = 10.0;
// Frame times add up with rounding error, so sixty steps of 1/60 may end a hair below 1.0; without
// this slack a wait could run one frame too many.
constexpr double kTimeSlack = 1e-6;
// Commands are small objects; a deeper one (perhaps as its echoed "id") is refused.
constexpr int kMaxCommandDepth = 32;

// A missing key gives the fallback, while a value of another type throws; Execute turns the
// exception into a "bad command" reply. Callers that require the key pass a fallback their own
// range check refuses, such as -1.
double NumberField(const nlohmann::json& request, const char* key, double fallback)
{
    const auto it = request.find(key);
    if (it == request.end())
        return fallback;
    if (!it->is_number())
        throw std::invalid_argument(std::string("\"") + key + "\" must be a number");
    return it->get<double>();
}

} // namespace

AutomationDriver::AutomationDriver(Application& app, double fixedDelta)
    : mApp(app), mFixedDelta(fixedDelta), mVisible([](const GameObject& o) { return o.ActiveInHierarchy(); })
{
    RegisterBuiltins();
}

void AutomationDriver::Register(std::string name, Handler handler)
{
    // Assignment replaces a handler already registered under the name, so a later registration can
    // take over a built-in command.
    mHandlers[std::move(name)] = std::move(handler);
}

bool AutomationDriver::Has(std::string_view name) const
{
    return mHandlers.find(name) != mHandlers.end();
}

void AutomationDriver::RegisterBuiltins()
{
    Register("frames", [this](const auto& r) { return Frames(r); });
    Register("wait", [this](const auto& r) { return Wait(r); });
    Register("until", [this](const auto& r) { return Until(r); });
    Register("clock", [this](const auto& r) { return Clock(r); });
    Register("find", [this](const auto& r) { return Find(r); });
    Register("tree", [this](const auto& r) { return Tree(r); });
    Register("state", [this](const auto& r) { return State(r); });
    Register("focus", [this](const nlohmann::json& r) {
        const auto on = r.find("on");
        if (on == r.end() || !on->is_boolean())
            return Fail("focus takes \"on\": true or false");
        mApp.SetFocused(on->get<bool>());
        return nlohmann::json::object();
    });
    Register("quit", [this](const nlohmann::json&) {
        mApp.Quit();
        mFinished = true;
        return nlohmann::json::object();
    });
    if (KillPoint::Built())
        Register("killpoint", [this](const auto& r) { return KillPointCommand(r); });
    // These names get a placeholder, so a script hears that the command is not available rather
    // than unknown, until another Register call replaces it.
    for (const char* name : {"tap", "drag", "press", "move", "release", "type", "key", "screenshot", "ads", "events"})
        Register(name, [](const nlohmann::json&) { return Fail("not available"); });
}

// Finds the handler and brings whatever it returns into one reply shape. A handler may return a
// bare value, an object without "ok", or an object with its own "ok", which is kept: a plain 5
// becomes {"value": 5, "ok": true}. The request's "id" is copied last, so a caller can match
// replies to commands.
nlohmann::json AutomationDriver::Execute(const nlohmann::json& request)
{
    if (!request.is_object())
        return Fail("a command must be a JSON object");
    const auto cmd = request.find("cmd");
    if (cmd == request.end() || !cmd->is_string())
        return Fail("a command needs \"cmd\"");
    const auto it = mHandlers.find(cmd->get<std::string>());
    if (it == mHandlers.end())
        return Fail("unknown command: " + cmd->get<std::string>());
    nlohmann::json reply;
    try {
        reply = it->second(request);
    } catch (const std::exception& e) {
        reply = Fail(std::string("bad command: ") + e.what());
    }
    if (!reply.is_object())
        reply = nlohmann::json{{"value", reply}};
    if (!reply.contains("ok"))
        reply["ok"] = true;
    if (const auto id = request.find("id"); id != request.end())
        reply["id"] = *id;
    return reply;
}

std::string AutomationDriver::ExecuteLine(std::string_view line)
{
    bool tooDeep = false;
    const auto request = ParseBoundedJson(line, kMaxCommandDepth, &tooDeep);
    // Depth is tested first, so a command nested too far gets its own message instead of the one
    // for malformed JSON.
    const nlohmann::json reply = tooDeep ? Fail("a command may nest at most " + std::to_string(kMaxCommandDepth)
                                                + " levels of arrays and objects")
        : request.is_discarded()         ? Fail("malformed JSON")
                                         : Execute(request);
    // An indent of -1 keeps the reply on one line. The replace handler substitutes invalid UTF-8,
    // for instance in a node's name, where the default one would throw.
    return reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AutomationDriver::RunFrames(long count)
{
    // A quit request ends the run early, so the frame count in the reply may have risen by less
    // than was asked.
    for (long i = 0; i < count && !mApp.QuitRequested(); ++i)
        mApp.RunFrame(mFixedDelta);
}

nlohmann::json AutomationDriver::TimeFields() const
{
    return {{"frame", mApp.Clock().FrameCount()}, {"time", mApp.Clock().TimeDouble()}};
}

nlohmann::json AutomationDriver::Frames(const nlohmann::json& request)
{
    const double n = NumberField(request, "n", 1.0);
    // The range is checked before the cast to long, and comparing with the floor refuses fractions
    // such as 2.5. Zero is allowed and just reports the clock.
    if (n < 0 || n > kMaxFrames || n != std::floor(n))
        return Fail("frames takes \"n\": a whole number from 0 to 10000000");
    RunFrames(static_cast<long>(n));
    return TimeFields();
}

nlohmann::json AutomationDriver::Wait(const nlohmann::json& request)
{
    const double seconds = NumberField(request, "seconds", -1.0);
    // An absent "seconds" arrives as -1 and fails here. The division estimates the frames needed:
    // at 1/60 s, 200,000 seconds would take 12,000,000 frames and is refused.
    if (seconds < 0 || seconds / mFixedDelta > kMaxFrames)
        return Fail("wait takes \"seconds\": a number of game seconds, at least 0");
    const double end = mApp.Clock().TimeDouble() + seconds;
    while (mApp.Clock().TimeDouble() + kTimeSlack < end && !mApp.QuitRequested())
        mApp.RunFrame(mFixedDelta);
    return TimeFields();
}

// Steps frames until the node's visibility matches "visible", true by default. The test comes
// before the first frame, so a condition that already holds costs no game time and a timeout of 0
// tests exactly once.
nlohmann::json AutomationDriver::Until(const nlohmann::json& request)
{
    const bool wanted = request.value("visible", true);
    const double timeout = NumberField(request, "timeout", kDefaultTimeout);
    if (timeout < 0 || timeout / mFixedDelta > kMaxFrames)
        return Fail("until takes \"timeout\": a number of game seconds, at least 0");
    const double start = mApp.Clock().TimeDouble();
    std::string error;
    while (true) {
        // Looked up anew each round, because a frame may create or destroy the node and a kept
        // pointer could dangle. A node that is not found counts as not visible, so waiting for
        // "visible": false also succeeds once it is gone.
        const GameObject* node = ResolveNode(request, error);
        if ((node != nullptr && IsVisible(*node)) == wanted)
            return TimeFields();
        // Time is compared after the visibility test, so the result of the last frame still
        // counts. With 1/60 s frames and a timeout of 0.05, the tests fall at 0, 1, 2 and 3
        // frames.
        if (mApp.Clock().TimeDouble() - start + kTimeSlack >= timeout || mApp.QuitRequested())
            break;
        mApp.RunFrame(mFixedDelta);
    }
    const std::string name = request.contains("node") ? request.value("node", "") : request.value("text", "");
    auto reply = Fail("timeout: \"" + name + "\" still " + (wanted ? "not visible" : "visible") + " after " +
                      std::to_string(timeout) + " s");
    reply.update(TimeFields());
    return reply;
}

nlohmann::json AutomationDriver::Clock(const nlohmann::json& request)
{
    FakeWallClock* clock = mApp.FakeWall();
    if (clock == nullptr)
        return Fail("the device clock is the system clock here and cannot be moved");
    // When both fields are given, "set" wins and "advance" is ignored.
    if (const auto set = request.find("set"); set != request.end()) {
        // A value that is not a string and a string that does not parse both end up as nullopt and
        // share one error.
        const auto when = set->is_string() ? ParseLocalDateTime(set->get<std::string>()) : std::nullopt;
        if (!when)
            return Fail("clock \"set\" takes a local date and time such as \"2026-12-24T10:00:00\"");
        clock->Set(*when);
    } else if (request.contains("advance")) {
        clock->Advance(NumberField(request, "advance", 0.0));
    } else {
        return Fail("clock takes \"advance\": SECONDS or \"set\": \"2026-12-24T10:00:00\"");
    }
    return {{"now", FormatLocalDateTime(clock->Now())}};
}

nlohmann::json AutomationDriver::KillPointCommand(const nlohmann::json& request)
{
    const double commit = NumberField(request, "commit", -1.0);
    const std::string moment = request.value("moment", "before");
    // All checks come before arming: the choice below treats anything but "before" as "after", and
    // the bounds make the cast to an unsigned integer exact.
    if (commit < 0 || commit != std::floor(commit) || commit > 1e9 || (moment != "before" && moment != "after"))
        return Fail("killpoint takes \"commit\": N (0 disarms) and \"moment\": \"before\" or \"after\"");
    PrefStore& store = mApp.Prefs();
    store.ArmKillPoint(static_cast<std::uint64_t>(commit),
                       moment == "before" ? PrefStore::KillMoment::BeforeCommit : PrefStore::KillMoment::AfterCommit);
    return {{"commits", store.Commits()}};
}

// Returns null with `error` filled when nothing matches. "node" takes precedence over "text" when
// both are present. The text search is limited by mVisible, whereas a path lookup is not given
// that filter.
GameObject* AutomationDriver::ResolveNode(const nlohmann::json& request, std::string& error) const
{
    if (const auto text = request.find("text"); text != request.end() && !request.contains("node")) {
        if (!text->is_string()) {
            error = "\"text\" must be a string";
            return nullptr;
        }
        GameObject* found = FindNodeByText(mApp.Objects(), text->get<std::string>(), mVisible);
        if (found == nullptr)
            error = "no visible node shows \"" + text->get<std::string>() + "\"";
        return found;
    }
    const auto node = request.find("node");
    if (node == request.end() || !node->is_string()) {
        error = "a node is named by \"node\": PATH or \"text\": TEXT";
        return nullptr;
    }
    GameObject* found = FindNode(mApp.Objects(), node->get<std::string>());
    if (found == nullptr)
        error = "no node \"" + node->get<std::string>() + "\"";
    return found;
}

nlohmann::json AutomationDriver::Describe(const GameObject* object) const
{
    if (object == nullptr)
        return {{"exists", false}};
    const Rect r = object->Transform().WorldRect();
    nlohmann::json reply = {{"exists", true},
                            {"path", object->Path()},
                            {"active", object->ActiveInHierarchy()},
                            {"activeSelf", object->ActiveSelf()},
                            {"visible", IsVisible(*object)},
                            {"rect", {r.x, r.y, r.width, r.height}}};
    // "text" and "interactable" are left out, not null, for objects that have none.
    if (const auto text = DisplayedText(*object))
        reply["text"] = *text;
    if (const auto interactable = Interactable(*object))
        reply["interactable"] = *interactable;
    return reply;
}

nlohmann::json AutomationDriver::Find(const nlohmann::json& request)
{
    std::string error;
    const GameObject* node = ResolveNode(request, error);
    // A named node that cannot be found is an answer, {"exists": false}, not a failure; the
    // command fails only when the request names no node at all.
    if (node == nullptr && !request.contains("node") && !request.contains("text"))
        return Fail(error);
    return Describe(node);
}

// Recurses depth first through the children. "active" here is the object's own flag, which
// Describe calls "activeSelf", so an object under an inactive parent can still show true. Empty
// component and child lists are omitted.
nlohmann::json AutomationDriver::TreeOf(const GameObject& object) const
{
    nlohmann::json node = {{"name", object.Name()}, {"active", object.ActiveSelf()}};
    if (const auto text = DisplayedText(object))
        node["text"] = *text;
    if (object.ComponentCount() > 0) {
        auto& types = node["components"] = nlohmann::json::array();
        for (std::size_t i = 0; i < object.ComponentCount(); ++i)
            types.push_back(object.ComponentAt(i).TypeName());
    }
    if (object.ChildCount() > 0) {
        auto& children = node["children"] = nlohmann::json::array();
        for (std::size_t i = 0; i < object.ChildCount(); ++i)
            children.push_back(TreeOf(object.Child(i)));
    }
    return node;
}

nlohmann::json AutomationDriver::Tree(const nlohmann::json& request)
{
    auto nodes = nlohmann::json::array();
    const std::string path = request.value("node", "");
    // With neither a path nor a text, the reply holds every root. Otherwise it holds the one
    // resolved subtree, in an array as well, and unlike Find a missing node is a failure.
    if (path.empty() && !request.contains("text")) {
        for (std::size_t i = 0; i < mApp.Objects().RootCount(); ++i)
            nodes.push_back(TreeOf(mApp.Objects().Root(i)));
    } else {
        std::string error;
        const GameObject* node = ResolveNode(request, error);
        if (node == nullptr)
            return Fail(error);
        nodes.push_back(TreeOf(*node));
    }
    return {{"scene", mApp.Scenes().ActiveScene()}, {"tree", std::move(nodes)}};
}

nlohmann::json AutomationDriver::State(const nlohmann::json&)
{
    nlohmann::json state = mStateProvider ? mStateProvider() : nlohmann::json::object();
    if (!state.is_object())
        state = nlohmann::json::object();
    // Written after the provider's fields, so the active scene replaces any "scene" of its own. A
    // provider result that is not an object has been swapped for an empty one, since a key could
    // not be added to it.
    state["scene"] = mApp.Scenes().ActiveScene();
    return state;
}

} // namespace engine
