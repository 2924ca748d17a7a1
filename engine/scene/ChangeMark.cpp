#include "engine/scene/ChangeMark.h"

#include "engine/scene/GameObject.h"

namespace engine {

void ChangeMark::Touch(GameObject* object)
{
    ++sMark;
    // An object marked in this generation has its ancestors marked too: stop there.
    for (GameObject* o = object; o != nullptr && o->mChangedIn != sGeneration; o = o->mParent)
        o->mChangedIn = sGeneration;
}

} // namespace engine
