/*
 * Holds a native ad's content and the views registered for it; Destroy empties the list and
 * refuses further views, while the texts stay readable.
 */
#include "platform/ads/admob/UnifiedNativeAd.h"

namespace platform::admob {

UnifiedNativeAd::UnifiedNativeAd(std::string headline, std::string body, std::string callToAction, std::string icon,
                                 std::vector<std::string> images)
    : mHeadline(std::move(headline)), mBody(std::move(body)), mCallToAction(std::move(callToAction)),
      mIcon(std::move(icon)), mImages(std::move(images))
{
}

bool UnifiedNativeAd::Register(engine::GameObject* view)
{
    if (view == nullptr || mDestroyed)
        return false;
    // Stored without a duplicate check, so a view given twice counts twice.
    mRegistered.push_back(view);
    return true;
}

int UnifiedNativeAd::RegisterImageGameObjects(const std::vector<engine::GameObject*>& views)
{
    // Views that Register refuses are not counted: two views and a null give 2.
    int count = 0;
    for (engine::GameObject* view : views)
        count += Register(view) ? 1 : 0;
    return count;
}

void UnifiedNativeAd::Destroy()
{
    mDestroyed = true;
    mRegistered.clear();
}

} // namespace platform::admob
