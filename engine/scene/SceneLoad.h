#pragma once

#include "engine/scene/InstantiateReport.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A scene being loaded in the background (SceneManager::LoadSceneAsync). Progress climbs from 0
// to 0.9 while the scene's objects are built over several frames, stays at 0.9 while activation is
// held back, and becomes 1 when the scene has replaced the old one.
class SceneLoad {
public:
    explicit SceneLoad(std::string name);
    ~SceneLoad();
    SceneLoad(const SceneLoad&) = delete;
    SceneLoad& operator=(const SceneLoad&) = delete;

    const std::string& SceneName() const { return mName; }
    float Progress() const { return mProgress; }
    bool IsDone() const { return mDone; }
    // True when a later load took its place before it was activated.
    bool IsCancelled() const { return mCancelled; }
    bool ActivationAllowed() const { return mAllowActivation; }
    // Until allowed, the built scene waits at 0.9 (allowed by default).
    void AllowActivation(bool allow = true) { mAllowActivation = allow; }
    const InstantiateReport& Report() const { return mReport; }

private:
    friend class SceneManager;

    std::string mName;
    float mProgress = 0.f;
    bool mDone = false;
    bool mCancelled = false;
    bool mAllowActivation = true;
    bool mFetched = false;
    bool mAsync = false;
    std::shared_ptr<const nlohmann::json> mJson;
    std::size_t mNextRoot = 0;
    std::size_t mBuiltNodes = 0;
    std::size_t mTotalNodes = 0;
    std::vector<std::unique_ptr<GameObject>> mRoots; // built, detached, hooks held back
    InstantiateReport mReport;
};

} // namespace engine
