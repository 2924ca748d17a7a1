#pragma once

#include <string>

namespace platform::vendor {

enum class ShowResult { Failed, Skipped, Finished };

// What the vendor's package tells its listeners about placements.
class IUnityAdsListener {
public:
    virtual ~IUnityAdsListener() = default;
    virtual void OnUnityAdsReady(const std::string& placementId) = 0;
    virtual void OnUnityAdsDidError(const std::string& message) = 0;
    virtual void OnUnityAdsDidStart(const std::string& placementId) = 0;
    virtual void OnUnityAdsDidFinish(const std::string& placementId, ShowResult result) = 0;
};

} // namespace platform::vendor
