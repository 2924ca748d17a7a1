/*
 * Divides a canvas width among one wide and four narrow toggles and lays them side by side from
 * the left edge. The widths that Compute returns are what SizeLooks and Relayout take.
 */
#include "game/ui/main/ToggleBar.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Toggle.h"

namespace Vornhal {

namespace {

constexpr int kOnPosition = 4;

void SetWidth(engine::GameObject* look, float width)
{
    if (look == nullptr)
        return;
    engine::RectTransform& rect = look->Transform();
    // A width of 240 on a look whose RectSize is 200 and Size is 50 stores 90, because the anchors
    // already give 150.
    const float spanned = rect.RectSize().x - rect.Size().x; // what the anchors give
    rect.SetSize({width - spanned, rect.Size().y});
}

} // namespace

ToggleBar::Widths ToggleBar::Compute(float canvasWidth, float designOff, float designOn)
{
    // No ratio can be formed without a positive off width, so all five toggles get equal shares.
    if (designOff <= 0)
        return {canvasWidth / 5, canvasWidth / 5};
    const float r = designOn / designOff;
    // Design widths 120 and 240 give r = 2, so a canvas of 1080 yields 180 off and 360 on, and 4 *
    // 180 + 360 = 1080.
    return {canvasWidth / (r + 4), r * canvasWidth / (r + 4)};
}

void ToggleBar::SizeLooks(const std::vector<engine::Toggle*>& toggles, Widths widths)
{
    for (engine::Toggle* toggle : toggles) {
        if (toggle == nullptr)
            continue;
        SetWidth(toggle->Object().FindChild("On"), widths.on);
        SetWidth(toggle->Object().FindChild("Off"), widths.off);
    }
}

void ToggleBar::Relayout(const std::vector<engine::Toggle*>& toggles, float canvasWidth, Widths widths)
{
    float x = -canvasWidth / 2;
    int offPlaced = 0;
    for (engine::Toggle* toggle : toggles) {
        if (toggle == nullptr)
            continue;
        engine::GameObject& object = toggle->Object();
        const bool on = toggle->IsOn();
        // Only the drawing order changes here; x still follows the array order.
        object.SetSiblingIndex(on ? kOnPosition : offPlaced++);
        const float width = on ? widths.on : widths.off;
        SetWidth(&object, width);
        engine::RectTransform& rect = object.Transform();
        const float pivotShift = (rect.Pivot().x - 0.5f) * width; // centre -> pivot
        // With a pivot at 0 the shift is -width / 2, so the stored position is x itself, the left
        // edge.
        rect.SetAnchoredPosition({x + width / 2 + pivotShift, rect.AnchoredPosition().y});
        x += width;
    }
}

} // namespace Vornhal
