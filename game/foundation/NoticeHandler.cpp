/*
 * Compares and calls handlers: a free function directly, a member function through the typed
 * helpers stored at construction.
 */
#include "game/foundation/NoticeHandler.h"

namespace Vornhal {

bool NoticeHandler::operator==(const NoticeHandler& other) const
{
    if (mFunction != nullptr || other.mFunction != nullptr)
        return mFunction == other.mFunction;
    // Types are compared first, since mSameMethod reads both byte buffers as this handler's method
    // type.
    return mReceiver == other.mReceiver && *mType == *other.mType && mSameMethod(*this, other);
}

void NoticeHandler::operator()(const NoticeArgs& args) const
{
    if (mFunction != nullptr) {
        mFunction(args);
        return;
    }
    if (Alive())
        mCall(*this, args);
}

} // namespace Vornhal
