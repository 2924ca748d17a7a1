/*
 * Maps two message names from animation data to their handlers; any other name returns false,
 * which tells the caller it was not handled.
 */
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

bool AnimationEvents::HandleMessage(std::string_view name)
{
    if (name == "OnComplete")
        OnComplete();
    else if (name == "HideSelf")
        HideSelf();
    else
        return false;
    return true;
}

} // namespace Vornhal
