#include "game/backend/RetrySchedule.h"

#include <algorithm>

namespace Vornhal {

bool RetrySchedule::Repeats(std::int64_t sentAt, std::int64_t now)
{
    // Either way: a clock stepped back leaves the earlier stamp just as acceptable.
    return sentAt != 0 && now - sentAt < RESEND_WINDOW && sentAt - now < RESEND_WINDOW;
}

std::int64_t RetrySchedule::Stamp(std::int64_t sentAt, std::int64_t now)
{
    return Repeats(sentAt, now) ? sentAt : now;
}

void RetrySchedule::Failed()
{
    mDelay = mDelay <= 0 ? FIRST_RETRY : std::min(mDelay * 2, LAST_RETRY);
    mWait = mDelay;
}

bool RetrySchedule::Tick(float dt)
{
    if (mWait <= 0)
        return false;
    mWait -= dt;
    return mWait <= 0;
}

} // namespace Vornhal
