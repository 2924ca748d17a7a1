#include "game/foundation/UIHelper.h"

#include "engine/app/Application.h"
#include "engine/app/ViewSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/foundation/GrayTint.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Vornhal {

namespace {

constexpr std::string_view kRedTagName = "Red Tag";
// The red-tag template's path, as the game's resource table names it.
constexpr std::string_view kRedTagPath = "Prefabs/Notice/Red Tag";

template <class Element>
void Grey(engine::GameObject& obj, Element& element, bool gray)
{
    auto* state = obj.GetComponent<GrayTint>();
    if (gray) {
        if (state == nullptr)
            state = &obj.AddComponent<GrayTint>();
        // Saved only on the change to grey; saving on a repeated call would store the tint as the
        // original.
        if (!state->IsGray)
            state->original = element.GetColor();
        state->IsGray = true;
        element.SetColor(GrayTint::Grey(state->original));
    } else if (state != nullptr && state->IsGray) {
        // Restoring brings back the colour saved at greying, so a colour set on the element in
        // between is lost.
        state->IsGray = false;
        element.SetColor(state->original);
    }
}

} // namespace

void UIHelper::SetGray(engine::GameObject& obj, bool gray, bool pass)
{
    if (auto* image = obj.GetComponent<engine::Image>())
        Grey(obj, *image, gray);
    else if (auto* label = obj.GetComponent<engine::Label>())
        Grey(obj, *label, gray);
    if (!pass)
        return;
    for (std::size_t i = 0; i < obj.ChildCount(); ++i)
        SetGray(obj.Child(i), gray, true);
}

void UIHelper::ShowRedTag(engine::GameObject& parent, bool active, engine::Vec2 offset)
{
    if (engine::GameObject* tag = parent.FindChild(kRedTagName)) {
        // An existing tag keeps its place: the offset counts only when the tag is made.
        tag->SetActive(active);
        return;
    }
    if (!active)
        return;
    engine::GameObject* tag = parent.App().Templates().Instantiate(kRedTagPath, &parent).root;
    if (tag == nullptr)
        return; // the template's problem is in the log
    // Later calls find the tag by this name, whatever the template calls its root.
    tag->SetName(std::string(kRedTagName));
    tag->Transform().SetAnchoredPosition(offset);
}

engine::Routine UIHelper::CaptureUIRect(engine::CanvasScaler& canvas, engine::GameObject& uiRect, std::string fileName)
{
    engine::Application& app = canvas.App();
    engine::Handle<engine::GameObject> target(&uiRect);
    co_await engine::WaitEndOfFrame();
    engine::ViewSystem* view = engine::ViewSystem::Of(app);
    if (view == nullptr || !target) {
        spdlog::error("Screen capture {}: no view or no element to capture", fileName);
        co_return;
    }
    // The engine's screenshot takes the rectangle in layout units, so the element's own one serves.
    const engine::Rect area = target->Transform().WorldRect();
    const std::string folder = app.Prefs().File().parent_path().string();
    const std::string path = fmt::format("{0}/{1}.png", folder, fileName);
    std::string error;
    if (!view->Screenshot(path, area, error)) {
        spdlog::error("Screen capture {} failed: {}", path, error);
        co_return;
    }
    spdlog::info("Screenshot saved: {0}/{1}.png", folder, fileName);
}

float UIHelper::StepTowards(float value, float target, float speed)
{
    // The direction comes from the two values, so the sign of speed is dropped. From 0.9 toward 1
    // by 0.25 gives min(1.15, 1) = 1; landing exactly on the target lets ProgressTo end on
    // equality.
    const float step = std::fabs(speed);
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

} // namespace Vornhal
