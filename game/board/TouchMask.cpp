/*
 * Adds one to the touch controller's mask count when enabled and takes it back when disabled.
 */
#include "game/board/TouchMask.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/board/TouchController2D.h"

namespace Vornhal {

void TouchMask::Register(engine::ComponentRegistry& registry) { registry.Register<TouchMask>("TouchMask"); }

void TouchMask::OnEnabled()
{
    if (auto* touch = TouchController2D::Instance()) {
        touch->SetMaskCount(touch->MaskCount() + 1);
        mCounted = true;
    }
}

void TouchMask::OnDisabled()
{
    // If no controller existed on enabling, nothing was added, so nothing may be subtracted.
    if (!mCounted)
        return;
    mCounted = false;
    if (auto* touch = TouchController2D::Instance())
        touch->SetMaskCount(touch->MaskCount() - 1);
}

} // namespace Vornhal
