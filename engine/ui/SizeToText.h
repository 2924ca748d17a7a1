#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Geometry.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Layout.h"

#include <string>

namespace engine {

class ComponentRegistry;
class Label;

// Grows its object's rect with the text of a label inside it (toasts, banners, bubbles): the
// label's lines break at maxWidth less the padding, and the rect takes the text's size plus the
// padding, never below minSize. The label should fill the rect less the padding; it is measured
// in the layout pass, so the rect fits the text in the frame the text changed.
// Type "SizeToText":
//   label     child path of the label ("" : the first label below)
//   padding   [left, top, right, bottom] between the rect and the text, reference units
//   minSize   [width, height]
//   maxWidth  widest the rect grows; longer texts wrap (0: no limit)
class SizeToText final : public Component, public LayoutElement {
public:
    static void Register(ComponentRegistry& registry);

    float padding[4] = {24.f, 12.f, 24.f, 12.f};
    Vec2 minSize{0, 0};
    float maxWidth = 0;

    void ApplyLayout() override;

protected:
    void OnCreated() override;

private:
    std::string mLabelPath;
    Handle<Label> mLabel;
};

} // namespace engine
