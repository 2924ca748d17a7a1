#pragma once

namespace engine {

// A component that places its children (layout groups, scroll lists). The view system calls
// ApplyLayout on live ones, children before parents, before hit tests and before drawing.
class LayoutElement {
public:
    virtual ~LayoutElement() = default;
    virtual void ApplyLayout() = 0;
};

} // namespace engine
