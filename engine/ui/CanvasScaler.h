#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Geometry.h"

namespace engine {

// Marks a canvas root and the reference resolution the view system fits into the window
// (letterboxed). Type "CanvasScaler": referenceResolution [w, h] (default [720, 1280]).
// Layout always works in these reference units; widgets never see the window's pixels.
class CanvasScaler final : public Component {
public:
    Vec2 mReferenceResolution = kReferenceCanvasSize;
};

} // namespace engine
