#pragma once

#include "engine/app/DataFolderLock.h"
#include "engine/app/Settings.h"
#include "engine/app/WallClock.h"
#include "engine/prefs/PrefStore.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class AutomationDriver;
class ComponentRegistry;
class EngineSystem;
class FrameClock;
class ObjectTree;
class RandomSource;
class ResourceStore;
class RoutineScheduler;
class SceneManager;
class TemplateFactory;

// What an application is built from; main.cpp fills it from the command line, tests as they need.
struct ApplicationParts {
    std::unique_ptr<DataFolderLock> folderLock;  // held until teardown; null: none (tests)
    std::unique_ptr<WallClock> wallClock;        // null: the system clock
    bool wallClockFollowsFrames = false;         // a fake wall clock moves on by each frame's time
    std::unique_ptr<PrefStore> prefs;            // null: a private store in a temporary folder
    Settings settings;
    std::vector<std::filesystem::path> assetRoots; // empty: setting "assets" (colon separated), else
                                                 // the build's PARKFUSE_ASSET_DIRS
    std::optional<std::uint64_t> seed;           // null: a random seed
    double fixedDelta = 1.0 / 60.0;              // frame time of headless runs (--dt)
};

// The one owner of everything the engine runs: the object tree, scenes, clocks, preference store,
// settings, resources, component registry, routines, automation driver and the engine systems.
// No engine state lives anywhere else; components reach these through Component::App().
//
// A frame (RunFrame):
//   clock advance -> systems' OnInput -> routines (seconds, next frame, conditions) -> OnStart of
//   newly live components -> OnFrame -> OnLateFrame -> systems' OnDraw -> end-of-frame routines ->
//   systems' OnEndOfFrame -> deferred destruction -> scene switch (when one is due).
class Application {
public:
    explicit Application(ApplicationParts parts = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    ObjectTree& Objects() { return *mObjects; }
    SceneManager& Scenes() { return *mScenes; }
    TemplateFactory& Templates() { return *mTemplates; }
    ComponentRegistry& Registry() { return *mRegistry; }
    RoutineScheduler& Routines() { return *mRoutines; }
    ResourceStore& Resources() { return *mResources; }
    FrameClock& Clock() { return *mClock; }
    WallClock& Wall() { return *mWallClock; }
    FakeWallClock* FakeWall(); // the wall clock when it is a fake one, else null
    PrefStore& Prefs() { return *mPrefs; }
    Settings& Config() { return mSettings; }
    RandomSource& Random() { return *mRandom; }
    AutomationDriver& Driver() { return *mDriver; }

    // Systems are called at their frame points in the order added; the application owns them.
    EngineSystem& AddSystem(std::unique_ptr<EngineSystem> system);
    template <class T>
    T* FindSystem() const
    {
        for (const auto& s : mSystems)
            if (auto* t = dynamic_cast<T*>(s.get()))
                return t;
        return nullptr;
    }

    // One frame of `dt` seconds (see the order above).
    void RunFrame(double dt);
    bool InFrame() const { return mInFrame; }

    // Focus: delivers OnFocusChanged to live components when it changes. An unfocused game keeps
    // running its frames; only the window decides to draw less.
    void SetFocused(bool focused);
    bool Focused() const { return mFocused; }

    // The quit sequence: OnQuit to every live component, once. The objects stay until teardown.
    void Quit();
    bool Quitting() const { return mQuitting; }
    // Asks the running loop to stop after this frame (the window's close button).
    void RequestQuit() { mQuitRequested = true; }
    bool QuitRequested() const { return mQuitRequested; }

private:
    std::unique_ptr<DataFolderLock> mFolderLock; // first in, last out: after the store has closed
    Settings mSettings;
    std::unique_ptr<WallClock> mWallClock;
    FakeWallClock* mFramedWall = nullptr; // the fake wall clock that follows game time, if any
    std::unique_ptr<PrefStore> mPrefs;
    std::filesystem::path mPrivatePrefsFolder; // removed at teardown when the store is private
    std::unique_ptr<FrameClock> mClock;
    std::unique_ptr<RandomSource> mRandom;
    std::unique_ptr<ResourceStore> mResources;
    std::unique_ptr<ComponentRegistry> mRegistry;
    std::unique_ptr<RoutineScheduler> mRoutines;
    std::vector<std::unique_ptr<EngineSystem>> mSystems;
    std::unique_ptr<ObjectTree> mObjects;
    std::unique_ptr<TemplateFactory> mTemplates;
    std::unique_ptr<SceneManager> mScenes;
    std::unique_ptr<AutomationDriver> mDriver;
    bool mInFrame = false;
    bool mFocused = true;
    bool mQuitting = false;
    bool mQuitRequested = false;
};

} // namespace engine
