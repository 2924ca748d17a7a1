/*
 * Carries one drag at a time, with raycastObj as the state between calls: Press fills it once the
 * board accepts the place, Move needs it to shift the cursor, and Release clears it and passes on
 * the drop. Move and Release do not look at the mask count, so a mask shown in mid-drag stops new
 * presses but lets the running drag end.
 */
#include "game/board/TouchController2D.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "game/board/PlaceCollider.h"
#include "game/board/PlayController.h"

namespace Vornhal {

void TouchController2D::SetMaskCount(int count)
{
    _maskCount = count;
    mTouchEnabled = _maskCount <= 0;
}

void TouchController2D::SetCursor(engine::GameObject* cursor) { mCursor = cursor; }

void TouchController2D::SetTouchRoot(engine::GameObject* root) { mRoot = root; }

int TouchController2D::PlaceAt(engine::Vec2 point) const
{
    engine::GameObject* root = mRoot.Get();
    PlaceCollider* hit = root != nullptr ? PlaceCollider::HitTest(*root, point) : nullptr;
    return hit != nullptr ? hit->place : -1;
}

void TouchController2D::Press(engine::Vec2 point)
{
    if (!mTouchEnabled || Dragging())
        return;
    engine::GameObject* root = mRoot.Get();
    PlaceCollider* hit = root != nullptr ? PlaceCollider::HitTest(*root, point) : nullptr;
    PlayController* board = PlayController::Instance();
    if (hit == nullptr || board == nullptr || !board->TrySelected(hit->place))
        return;
    raycastObj = &hit->Object();
    hit->SetEnabled(false);
    if (engine::GameObject* cursor = mCursor.Get()) {
        cursor->Transform().SetWorldPosition(point);
        cursor->SetActive(true);
    }
}

void TouchController2D::Move(engine::Vec2 point)
{
    if (!Dragging())
        return;
    if (engine::GameObject* cursor = mCursor.Get())
        cursor->Transform().SetWorldPosition(point);
}

void TouchController2D::Release(engine::Vec2 point)
{
    engine::GameObject* source = raycastObj.Get();
    if (source == nullptr)
        return;
    if (engine::GameObject* cursor = mCursor.Get())
        cursor->SetActive(false);
    // Back on before PlaceAt searches, so the starting place can be found as a target again.
    if (auto* collider = source->GetComponent<PlaceCollider>())
        collider->SetEnabled(true);
    // Cleared before the board hears of the drop, so Dragging is already false inside
    // TryReleasePlace.
    raycastObj = nullptr;
    const int target = PlaceAt(point);
    if (PlayController* board = PlayController::Instance())
        board->TryReleasePlace(target);
}

} // namespace Vornhal
