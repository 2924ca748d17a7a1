#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Geometry.h"
#include "engine/scene/Handle.h"

#include <string>

namespace engine {

class ComponentRegistry;
class Label;

// Grows its object's rect with the text of a label inside it (toasts, banners, bubbles): the
// label's lines break at maxWidth less the padding, and the rect takes the text's size plus the
// padding, never below minSize. The label should fill the rect less the padding. The size follows
// the text one frame after it changed (the text is measured as it is drawn).
// Type "SizeToText":
//   label     child path of the label ("" : the first label below)
//   padding   [left, top, right, bottom] between the rect and the text, reference units
//   minSize   [width, height]
//   maxWidth  widest the rect grows; longer texts wrap (0: no limit)
class SizeToText final : public Component {
public:
    static void Register(ComponentRegistry& registry);

    float padding[4] = {24.f, 12.f, 24.f, 12.f};
    Vec2 minSize{0, 0};
    float maxWidth = 0;

protected:
    void OnCreated() override;
    void OnLateFrame(float dt) override;

private:
    std::string mLabelPath;
    Handle<Label> mLabel;
};

} // namespace engine
