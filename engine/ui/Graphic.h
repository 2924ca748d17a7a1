#pragma once

#include "engine/scene/Color.h"

namespace engine {

class Painter;

// How a widget's state (a disabled button) shows on one of its graphics: the graphic's own
// colour is replaced by `colour` (its alpha multiplied by the look's) or multiplied by it.
struct StateLook {
    Color colour{};
    bool replace = true;

    friend bool operator==(const StateLook&, const StateLook&) = default;
    Color Apply(Color own) const
    {
        auto mul = [](int x, int y) { return static_cast<std::uint8_t>((x * y + 127) / 255); };
        if (replace)
            return {colour.r, colour.g, colour.b, mul(own.a, colour.a)};
        return {mul(own.r, colour.r), mul(own.g, colour.g), mul(own.b, colour.b), mul(own.a, colour.a)};
    }
};

// Something a component draws in hierarchy order (images, labels, the caret of a text input).
// Raycast targets are what pointer hit tests find.
class Graphic {
public:
    virtual ~Graphic() = default;
    virtual void Draw(Painter& painter) = 0;
    virtual bool RaycastTarget() const { return false; }
};

} // namespace engine
