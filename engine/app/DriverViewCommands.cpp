/*
 * Turns JSON commands into synthesised input events, runs frames so that the game handles them,
 * and answers in JSON. The pointer commands first resolve their target to a point, either given as
 * coordinates or taken from the centre of a node, and then queue an event and run a frame before
 * queuing the next. Text and key commands queue their event in the same way, while a screenshot
 * only asks the view for a picture. The registered handlers hold references to the driver and the
 * view, so both must still exist whenever a command runs.
 */
#include "engine/app/DriverViewCommands.h"

#include "engine/app/Application.h"
#include "engine/app/AutomationDriver.h"
#include "engine/app/ViewSystem.h"
#include "engine/input/UiInput.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiPasses.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

using nlohmann::json;

// The outcome of a lookup: `point` counts only when `found` is true, and `error` only when it is
// false.
struct Target {
    bool found = false;
    Vec2 point{};
    std::string error;
};

Vec2 Centre(const GameObject& object)
{
    return object.Transform().WorldRect().Center();
}

// The nearest live button or toggle at or above `object`, else the object itself.
const GameObject& TapTarget(const GameObject& object)
{
    // A button or toggle that is not live is passed over, so a live one further up can still take
    // the tap. With none on the way to the root, the tap lands on the object that was found.
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
        const auto* button = o->GetComponent<Button>();
        const auto* toggle = o->GetComponent<Toggle>();
        if ((button != nullptr && button->IsLive()) || (toggle != nullptr && toggle->IsLive()))
            return *o;
    }
    return object;
}

Target FromNumbers(const json& x, const json& y)
{
    // A coordinate left out of the request arrives here as null and fails the number test, so
    // giving only "x" is an error and does not mean y = 0.
    if (!x.is_number() || !y.is_number() || !std::isfinite(x.get<double>()) || !std::isfinite(y.get<double>()))
        return {false, {}, "coordinates must be numbers"};
    return {true, {x.get<float>(), y.get<float>()}, ""};
}

// A point from a request object: "node", "text" or "x","y".
Target Resolve(const AutomationDriver& driver, const json& request)
{
    // Positions as the next frame will lay them out (a tap may come before the first frame).
    RunLayouts(driver.App().Objects());
    // One coordinate is enough to choose this branch, so coordinates win over a "node" or "text"
    // in the same request.
    if (request.contains("x") || request.contains("y"))
        return FromNumbers(request.value("x", json()), request.value("y", json()));
    std::string error;
    const GameObject* node = driver.ResolveNode(request, error);
    if (node == nullptr)
        return {false, {}, error};
    // Only a lookup by text alone climbs to the enclosing button. When "node" is given, the centre
    // of that very node is used, even if "text" is there too.
    const bool byText = request.contains("text") && !request.contains("node");
    return {true, Centre(byText ? TapTarget(*node) : *node), ""};
}

// A drag end: a node path, [x, y] or an object like a request.
Target ResolveEnd(const AutomationDriver& driver, const json& end)
{
    // A bare string is wrapped as a "node" request. A missing end comes in as null, matches none
    // of the cases and gets the error at the bottom.
    if (end.is_string())
        return Resolve(driver, json{{"node", end}});
    if (end.is_array() && end.size() == 2)
        return FromNumbers(end[0], end[1]);
    if (end.is_object())
        return Resolve(driver, end);
    return {false, {}, "a drag end is a node path, [x, y] or {\"text\": T}"};
}

json Pointer(Vec2 p)
{
    return {{"x", p.x}, {"y", p.y}};
}

} // namespace

void RegisterDriverViewCommands(Application& app, ViewSystem& view)
{
    AutomationDriver& driver = app.Driver();
    // Handlers capture this helper by value, because the local is gone once registration returns;
    // the copy still refers to the caller's view.
    auto event = [&view](InputEvent::Kind kind, Vec2 p) {
        InputEvent e;
        e.kind = kind;
        e.position = p;
        view.Queue(e);
    };

    driver.Register("tap", [&driver, event](const json& r) {
        const Target t = Resolve(driver, r);
        if (!t.found)
            return AutomationDriver::Fail(t.error);
        event(InputEvent::Kind::PointerDown, t.point);
        // The frame in between lets the press be handled before the release is queued. The release
        // reuses the same point, even if the node moved during that frame.
        driver.RunFrames(1);
        event(InputEvent::Kind::PointerUp, t.point);
        driver.RunFrames(1);
        return Pointer(t.point);
    });

    const std::pair<const char*, InputEvent::Kind> steps[] = {{"press", InputEvent::Kind::PointerDown},
                                                              {"move", InputEvent::Kind::PointerMove},
                                                              {"release", InputEvent::Kind::PointerUp}};
    // The init capture gives each handler its own copy of the kind: the table does not outlive
    // this function, and C++17 does not allow a structured binding to be captured directly.
    for (const auto& [name, kind] : steps)
        driver.Register(name, [&driver, event, kind = kind](const json& r) {
            const Target t = Resolve(driver, r);
            if (!t.found)
                return AutomationDriver::Fail(t.error);
            event(kind, t.point);
            driver.RunFrames(1);
            return Pointer(t.point);
        });

    driver.Register("drag", [&driver, event](const json& r) {
        const Target from = ResolveEnd(driver, r.value("from", json()));
        if (!from.found)
            return AutomationDriver::Fail("drag from: " + from.error);
        const json frames = r.value("frames", json(10));
        // The test is on the JSON type, so 10.0 is refused although it is whole. The lower bound
        // also keeps the division by n below from dividing by zero.
        if (!frames.is_number_integer() || frames.get<long>() < 1 || frames.get<long>() > 100000)
            return AutomationDriver::Fail("drag takes \"frames\": a whole number from 1 to 100000");
        const long n = frames.get<long>();
        const json toSpec = r.value("to", json());
        event(InputEvent::Kind::PointerDown, from.point);
        driver.RunFrames(1);
        Vec2 at = from.point;
        // Holds the last point at which the target was found, so a target that disappears during
        // the drag still leaves a place to go.
        Target to;
        for (long i = 1; i <= n; ++i) {
            // Looked up at every step: the target may show up while the pointer travels.
            if (const Target now = ResolveEnd(driver, toSpec); now.found)
                to = now;
            else if (!to.found)
                to.error = now.error;
            if (to.found) {
                // Each step is measured from the start, not from the previous position, so the
                // last one (f = 1) lands on the target. From x = 100 to x = 200 in 4 frames the
                // moves go to 125, 150, 175 and 200. If the target first shows up at step 3, the
                // pointer waits at 100 for two moves and then jumps to 175.
                const float f = static_cast<float>(i) / static_cast<float>(n);
                at = from.point + (to.point - from.point) * f;
            }
            event(InputEvent::Kind::PointerMove, at);
            driver.RunFrames(1);
        }
        // The release is sent even when the target was never found, so the pointer is not left
        // pressed for the next command; the failure is reported only afterwards.
        event(InputEvent::Kind::PointerUp, at);
        driver.RunFrames(1);
        if (!to.found)
            return AutomationDriver::Fail("drag to: " + to.error);
        return Pointer(at);
    });

    driver.Register("type", [&driver, &view, event](const json& r) {
        const auto text = r.find("text");
        if (text == r.end() || !text->is_string())
            return AutomationDriver::Fail("type takes \"node\": PATH and \"text\": TEXT");
        std::string error;
        // Only "node" is passed on: "text" here is what to type and must not be taken for a label
        // to look up.
        GameObject* node = driver.ResolveNode(json{{"node", r.value("node", json())}}, error);
        if (node == nullptr)
            return AutomationDriver::Fail(error);
        TextInput* input = node->GetComponentInChildren<TextInput>();
        if (input == nullptr)
            return AutomationDriver::Fail("no text input at \"" + node->Path() + "\"");
        // An input that already has the focus is not tapped again. Otherwise the tap may still
        // fail to focus it, which is why the focus is checked once more before any text is sent.
        if (view.Ui().Focused() != input) {
            event(InputEvent::Kind::PointerDown, Centre(input->Object()));
            driver.RunFrames(1);
            event(InputEvent::Kind::PointerUp, Centre(input->Object()));
            driver.RunFrames(1);
        }
        if (view.Ui().Focused() != input)
            return AutomationDriver::Fail("the text input at \"" + input->Object().Path() + "\" does not take focus");
        InputEvent e;
        e.kind = InputEvent::Kind::Text;
        e.text = text->get<std::string>();
        view.Queue(e);
        driver.RunFrames(1);
        // The reply reads the text back from the input instead of echoing the request, so a script
        // sees what the input made of it.
        return json{{"text", input->Text()}};
    });

    driver.Register("key", [&driver, &view](const json& r) {
        const auto key = r.find("key");
        if (key == r.end() || !key->is_string() || key->get<std::string>().empty())
            return AutomationDriver::Fail("key takes \"key\": a key name such as \"Escape\"");
        InputEvent e;
        e.kind = InputEvent::Kind::Key;
        e.text = key->get<std::string>();
        // "Ctrl+V" becomes the key "V" with ctrl set. A bare "Ctrl+" has nothing after the prefix
        // and is passed on unchanged.
        if (e.text.rfind("Ctrl+", 0) == 0 && e.text.size() > 5) {
            e.ctrl = true;
            e.text = e.text.substr(5);
        }
        view.Queue(e);
        driver.RunFrames(1);
        return json::object();
    });

    driver.Register("screenshot", [&view](const json& r) {
        const auto path = r.find("path");
        if (path == r.end() || !path->is_string() || path->get<std::string>().empty())
            return AutomationDriver::Fail("screenshot takes \"path\": FILE.png");
        // Stays empty without "rect", which asks for the whole frame.
        std::optional<Rect> area;
        if (const auto rect = r.find("rect"); rect != r.end()) {
            if (!rect->is_array() || rect->size() != 4 ||
                !std::all_of(rect->begin(), rect->end(), [](const json& v) { return v.is_number(); }))
                return AutomationDriver::Fail("screenshot \"rect\" is [x, y, width, height]");
            area = Rect{(*rect)[0].get<float>(), (*rect)[1].get<float>(), (*rect)[2].get<float>(), (*rect)[3].get<float>()};
        }
        std::string error;
        if (!view.Screenshot(path->get<std::string>(), area, error))
            return AutomationDriver::Fail(error);
        // The size of the written picture: the whole frame, or the rectangle at the output scale.
        Vec2 out = view.OutputPixels();
        // The rectangle is in reference units, so one half as wide as the reference canvas reports
        // half the output width.
        if (area)
            out = {area->width * out.x / kReferenceCanvasSize.x, area->height * out.y / kReferenceCanvasSize.y};
        return json{{"path", *path}, {"width", out.x}, {"height", out.y}};
    });
}

} // namespace engine
