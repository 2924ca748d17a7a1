#pragma once

namespace engine {
class GameObject;
}

namespace Vornhal {

// Small helpers on screen elements.
class UIExt {
public:
    UIExt() = delete;

    // Destroys (at the end of the frame) every shown descendant of `obj`, keeping `obj`; hidden
    // descendants and everything under them stay.
    static void RemoveAllChildren(engine::GameObject& obj);
};

} // namespace Vornhal
