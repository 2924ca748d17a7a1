#pragma once

namespace engine {

class Painter;

// Something a component draws in hierarchy order (images, labels, the caret of a text input).
// Raycast targets are what pointer hit tests find.
class Graphic {
public:
    virtual ~Graphic() = default;
    virtual void Draw(Painter& painter) = 0;
    virtual bool RaycastTarget() const { return false; }
};

} // namespace engine
