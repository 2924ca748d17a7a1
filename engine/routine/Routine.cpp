/*
 * Destroys the coroutine frame a Routine still holds when it is assigned over or goes away; a
 * released or moved-from one frees nothing.
 */
#include "engine/routine/Routine.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other) {
        if (mHandle)
            mHandle.destroy();
        mHandle = other.mHandle;
        other.mHandle = nullptr;
    }
    return *this;
}

Routine::~Routine()
{
    if (mHandle)
        mHandle.destroy();
}

} // namespace engine
