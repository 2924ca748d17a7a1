#pragma once

#include "engine/scene/Geometry.h"

#include <functional>

namespace engine {
class Button;
class CanvasScaler;
class GameObject;
class Image;
class Label;
} // namespace engine

namespace Vornhal {

// Small helpers on screen elements.
class UIExt {
public:
    UIExt() = delete;

    // Drops every click listener first when asked, then adds `listener` (if any). The object form
    // does this to the object's button and skips an object without one.
    static void AddClickListener(engine::Button& button, std::function<void()> listener, bool removeAllOldListeners);
    static void AddClickListener(engine::GameObject& holder, std::function<void()> listener, bool removeAllOldListeners);

    // Sets the colour's alpha to `opacity`, keeping the colour; with `containChildren`, every shown
    // image (label) in the element's subtree, the element included, gets it too.
    static void SetOpacity(engine::Image& image, float opacity, bool containChildren);
    static void SetOpacity(engine::Label& label, float opacity, bool containChildren);

    // Whether the pointer is over any screen control; false without a view.
    static bool IsPointerOverUIObject();
    // Whether the screen point (pixels) is over one of `layout`'s controls.
    static bool IsPointerOverUIObject(engine::CanvasScaler& layout, engine::Vec2 screenPoint);

    // Destroys (at the end of the frame) every shown descendant of `obj`, keeping `obj`; hidden
    // descendants and everything under them stay.
    static void RemoveAllChildren(engine::GameObject& obj);
};

} // namespace Vornhal
