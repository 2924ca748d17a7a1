/*
 * Builds the engine's subsystems in dependency order, drives them one frame at a time and takes
 * them down again. The constructor turns the supplied parts, or defaults for those left out, into
 * members, and later ones hold references to earlier ones. RunFrame advances the clock once, then
 * hands control to systems, routines and the object tree in turn, with mInFrame barring a nested
 * call. The destructor follows an explicit order, destroying the objects while the systems, clocks
 * and store still exist.
 */
#include "engine/app/Application.h"

#include "engine/app/AutomationDriver.h"
#include "engine/app/EngineComponents.h"
#include "engine/app/EngineSystem.h"
#include "engine/input/ColliderContacts.h"
#include "engine/app/FrameClock.h"
#include "engine/app/RandomSource.h"
#include "engine/app/WallClock.h"
#include "engine/prefs/PrefStore.h"
#include "engine/resources/ResourceStore.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectTree.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateFactory.h"

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <random>
#include <stdexcept>

namespace engine {

namespace {

std::uint64_t FreshSeed()
{
    std::random_device device;
    // Two draws fill the 64 bits: one is shifted into the upper half, and the XOR puts the other
    // into the lower half.
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// A store for runs that were given none (tests): its own folder, removed at teardown.
std::unique_ptr<PrefStore> OpenPrivateStore(std::filesystem::path& folder)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "parkfuse-prefs-XXXXXX").string();
    // mkdtemp overwrites the X's in the buffer with the name it made, so the pattern must be
    // writable and becomes the folder only after this succeeds.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder for the preference store");
    folder = pattern;
    std::string error;
    auto store = PrefStore::Open(folder / "prefs.sqlite3", error);
    if (!store)
        throw std::runtime_error(error);
    return store;
}

} // namespace

Application::Application(ApplicationParts parts)
    : mFolderLock(std::move(parts.folderLock)), mSettings(std::move(parts.settings))
{
    mWallClock = parts.wallClock ? std::move(parts.wallClock) : std::make_unique<SystemWallClock>();
    if (parts.wallClockFollowsFrames)
        mFramedWall = FakeWall();
    mPrefs = parts.prefs ? std::move(parts.prefs) : OpenPrivateStore(mPrivatePrefsFolder);
    mClock = std::make_unique<FrameClock>();
    mRandom = std::make_unique<RandomSource>(parts.seed ? *parts.seed : FreshSeed());
    mResources = std::make_unique<ResourceStore>(
        parts.assetRoots.empty() ? ResourceStore::RootsFrom(mSettings.Get("assets")) : std::move(parts.assetRoots));
    mRegistry = std::make_unique<ComponentRegistry>();
    mRoutines = std::make_unique<RoutineScheduler>(*mClock);
    mObjects = std::make_unique<ObjectTree>(*this);
    mTemplates = std::make_unique<TemplateFactory>(*mObjects, *mResources, *mRegistry);
    mScenes = std::make_unique<SceneManager>(*this);
    mDriver = std::make_unique<AutomationDriver>(*this, parts.fixedDelta);
    RegisterEngineComponents(*mRegistry);
    AddSystem(std::make_unique<ColliderContacts>());
}

Application::~Application()
{
    for (const auto& system : mSystems)
        system->OnShutdown(*this);
    mScenes.reset(); // a scene still loading holds detached objects of the tree
    mObjects->DestroyAll();
    mRoutines->StopAll();
    mDriver.reset();
    mTemplates.reset();
    mObjects.reset();
    mSystems.clear();
    mRoutines.reset();
    // The private store closes before its folder is deleted, and the error_code overload keeps a
    // failed removal from throwing out of the destructor.
    if (!mPrivatePrefsFolder.empty()) {
        mPrefs.reset();
        std::error_code ec;
        std::filesystem::remove_all(mPrivatePrefsFolder, ec);
    }
}

FakeWallClock* Application::FakeWall()
{
    return dynamic_cast<FakeWallClock*>(mWallClock.get());
}

EngineSystem& Application::AddSystem(std::unique_ptr<EngineSystem> system)
{
    mSystems.push_back(std::move(system));
    // The reference is to the heap object, so it stays good when the vector grows.
    return *mSystems.back();
}

void Application::RunFrame(double dt)
{
    if (mInFrame) {
        spdlog::error("A frame cannot start inside another frame");
        return;
    }
    mInFrame = true;
    mClock->BeginFrame(dt);
    const float delta = mClock->Delta();
    // A scripted device's clock runs with the game, so countdowns and time stamps move as in play.
    if (mFramedWall != nullptr)
        mFramedWall->Advance(mClock->DeltaDouble());
    // By index: a system may add another (a first use of the clipboard from a tap), which moves
    // the list.
    for (std::size_t i = 0; i < mSystems.size(); ++i)
        mSystems[i]->OnInput(*this);
    mRoutines->ResumeTimed();
    mObjects->RunStart();
    mObjects->RunFrame(delta);
    mObjects->RunLateFrame(delta);
    for (std::size_t i = 0; i < mSystems.size(); ++i)
        mSystems[i]->OnDraw(*this);
    mRoutines->ResumeEndOfFrame();
    for (std::size_t i = 0; i < mSystems.size(); ++i)
        mSystems[i]->OnEndOfFrame(*this);
    mObjects->FlushDestroyed();
    mScenes->Update(); // still in the frame: a load asked for by the new scene waits for the next
    mInFrame = false;
}

void Application::SetFocused(bool focused)
{
    if (mFocused == focused)
        return;
    // Set before delivery, so a component that reads Focused() in its callback gets the new value.
    mFocused = focused;
    mObjects->DeliverFocus(focused);
}

void Application::Quit()
{
    if (mQuitting)
        return;
    // Set first, so a Quit called from an OnQuit callback returns at once.
    mQuitting = true;
    mObjects->DeliverQuit();
}

} // namespace engine
