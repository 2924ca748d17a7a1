#pragma once

#include "engine/render/Painter.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace testing_support {

// A graphic whose colour drawing reads but no setter marks: what a forgotten change mark looks like.
class UnmarkedGraphic final : public engine::Component, public engine::Graphic {
public:
    void Draw(engine::Painter& painter) override
    {
        const engine::RectTransform& t = Object().Transform();
        painter.FillQuad(t.LocalToWorld(), t.LocalRect(), colour);
    }
    engine::Color colour{200, 40, 40, 255};
};

} // namespace testing_support
