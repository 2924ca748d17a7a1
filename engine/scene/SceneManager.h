#pragma once

#include "engine/scene/InstantiateReport.h"
#include "engine/scene/SceneLoad.h"

#include <memory>
#include <string>

namespace engine {

class Application;

// Scenes are files "Scenes/NAME" ({"roots": [node, ...]}, see docs/scene-format.md). Switching
// destroys the old scene's objects (OnDisabled, OnDestroyed) except those kept across scenes, then
// instantiates the new roots. A missing scene logs one line and gives an empty scene of that name.
// One load at a time: a new load cancels one that has not been activated yet.
class SceneManager {
public:
    explicit SceneManager(Application& app) : mApp(app) {}
    ~SceneManager();

    const std::string& ActiveScene() const { return mActive; }

    // Switches at once when called between frames; during a frame, at the end of it.
    void LoadScene(std::string name);
    // Builds the scene over the coming frames (a share of its nodes each frame, at the end of the
    // frame) and switches once built and allowed.
    std::shared_ptr<SceneLoad> LoadSceneAsync(std::string name);
    // The application calls this at the end of every frame, after deferred destruction.
    void Update();

    // Nodes built per frame by background loads (at least one root each frame).
    void SetNodesPerFrame(std::size_t nodes) { mNodesPerFrame = nodes == 0 ? 1 : nodes; }
    // The report of the last switch.
    const InstantiateReport& LastReport() const { return mLastReport; }

private:
    void Replace(std::shared_ptr<SceneLoad> load);
    void Fetch(SceneLoad& load);
    void Step(SceneLoad& load, std::size_t budget);
    void Activate(SceneLoad& load);

    Application& mApp;
    std::string mActive;
    std::shared_ptr<SceneLoad> mPending;
    std::size_t mNodesPerFrame = 200;
    InstantiateReport mLastReport;
};

} // namespace engine
