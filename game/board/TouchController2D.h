#pragma once

#include "engine/scene/Geometry.h"
#include "engine/scene/Handle.h"
#include "game/foundation/Singleton.h"

namespace engine {
class GameObject;
}

namespace Vornhal {

class PlaceCollider;

// Turns a press, drag and release of the pointer into picking up the car of one place and
// dropping it on another: a press on a place asks PlayController.TrySelected, the cursor then
// follows the pointer, and the release asks TryReleasePlace with the place under it (-1: none).
// The board view feeds it the pointer (points on the canvas). Touch masks switch presses off.
class TouchController2D : public Singleton<TouchController2D> {
public:
    bool IsTouchEnabled() const { return mTouchEnabled; }
    void TryOpenTouch() { mTouchEnabled = _maskCount <= 0; }
    int MaskCount() const { return _maskCount; }
    void SetMaskCount(int count);

    // The drag picture, and the tree the touch targets are searched in.
    void SetCursor(engine::GameObject* cursor);
    void SetTouchRoot(engine::GameObject* root);
    engine::GameObject* Cursor() const { return mCursor.Get(); }
    // The target of the place the drag started from, switched off while it lasts.
    engine::GameObject* RaycastObj() const { return raycastObj.Get(); }
    bool Dragging() const { return raycastObj.Get() != nullptr; }

    void Press(engine::Vec2 point);
    void Move(engine::Vec2 point);
    void Release(engine::Vec2 point);
    // The place under a point, or -1.
    int PlaceAt(engine::Vec2 point) const;

private:
    engine::Handle<engine::GameObject> mCursor;
    engine::Handle<engine::GameObject> mRoot;
    engine::Handle<engine::GameObject> raycastObj;
    int _maskCount = 0;
    bool mTouchEnabled = true;
};

} // namespace Vornhal
