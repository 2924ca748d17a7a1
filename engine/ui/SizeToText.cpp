/*
 * Fits an object's rect around a label's text: creation finds the label and gives it a wrap width,
 * then each layout pass measures the label and sizes the rect from the result plus padding.
 */
#include "engine/ui/SizeToText.h"

#include "engine/app/ViewSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Label.h"
#include "engine/ui/PropertyReaders.h"

#include <algorithm>
#include <optional>

namespace engine {

void SizeToText::Register(ComponentRegistry& registry)
{
    registry.Register<SizeToText>("SizeToText")
        .Bind("label", &SizeToText::mLabelPath)
        .Custom("padding", [](SizeToText& c, const nlohmann::json& v, std::string& e) { return ReadBorder(v, c.padding, e); })
        .Bind("minSize", &SizeToText::minSize)
        .Bind("maxWidth", &SizeToText::maxWidth);
}

void SizeToText::OnCreated()
{
    mLabel = mLabelPath.empty() ? Object().GetComponentInChildren<Label>(true) : Require<Label>(mLabelPath);
    // With maxWidth 300 and the default side padding of 24 each, lines break at 252; the floor of
    // 1 keeps the width positive when padding exceeds maxWidth. Without a limit, 1e6 units stands
    // in for unbounded.
    if (Label* label = mLabel.Get())
        label->SetLayoutWidth(maxWidth > 0 ? std::optional<float>(std::max(1.f, maxWidth - padding[0] - padding[2]))
                                           : std::optional<float>(1e6f));
}

void SizeToText::ApplyLayout()
{
    Label* label = mLabel.Get();
    ViewSystem* view = ViewSystem::Of(App());
    if (label == nullptr || view == nullptr)
        return;
    // Measuring comes first because TextSize is read from its result.
    label->Measure(view->Fonts(), view->PixelsPerUnit());
    const Vec2 text = label->TextSize();
    // Text 100 wide with padding 24 + 24 gives 148, but a minSize.x of 200 wins.
    const Vec2 size{std::max(minSize.x, text.x + padding[0] + padding[2]),
                    std::max(minSize.y, text.y + padding[1] + padding[3])};
    RectTransform& rect = Transform();
    // Stretched axes keep their anchors; only a fixed size follows the text.
    Vec2 delta = rect.Size();
    if (rect.AnchorMin().x == rect.AnchorMax().x)
        delta.x = size.x;
    if (rect.AnchorMin().y == rect.AnchorMax().y)
        delta.y = size.y;
    rect.SetSize(delta);
}

} // namespace engine
