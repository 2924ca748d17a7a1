#include "game/foundation/AnimationEvents.h"

namespace Vornhal {

void AnimationEvents::OnComplete()
{
    _OnComplete.Invoke(Object());
}

void AnimationEvents::HideSelf()
{
    Object().SetActive(false);
}

} // namespace Vornhal
