#pragma once

namespace engine {

// A component whose object clips its children, for drawing and hit tests, to its own rect.
class Clipper {
public:
    virtual ~Clipper() = default;
    virtual bool ClipsChildren() const { return true; }
};

} // namespace engine
