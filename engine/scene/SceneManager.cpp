/*
 * Switches scenes by taking a SceneLoad through three stages: Fetch reads and checks the JSON,
 * Step builds detached roots, and Activate swaps them in for the old scene. A load asked for
 * between frames runs all three at once; otherwise it waits in mPending for Update. mProgress
 * doubles as the state: kBuiltProgress means ready to activate.
 */
#include "engine/scene/SceneManager.h"

#include "engine/app/Application.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/scene/TemplateFactory.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <limits>

namespace engine {

namespace {

constexpr float kFetchedProgress = 0.05f;
constexpr float kBuiltProgress = 0.9f;

} // namespace

SceneLoad::SceneLoad(std::string name) : mName(std::move(name)) {}

SceneLoad::~SceneLoad() = default;

SceneManager::~SceneManager() = default;

void SceneManager::Replace(std::shared_ptr<SceneLoad> load)
{
    if (mPending && !mPending->mDone) {
        mPending->mCancelled = true;
        mPending->mRoots.clear(); // never awakened: freed without hooks
    }
    mPending = std::move(load);
}

void SceneManager::LoadScene(std::string name)
{
    auto load = std::make_shared<SceneLoad>(std::move(name));
    if (mApp.InFrame()) {
        Replace(load); // completed and activated by Update at the end of this frame
        return;
    }
    // An older pending load is cancelled first, or it would later replace this scene.
    Replace(nullptr);
    Step(*load, std::numeric_limits<std::size_t>::max());
    Activate(*load);
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(std::string name)
{
    auto load = std::make_shared<SceneLoad>(std::move(name));
    load->mAsync = true;
    Replace(load);
    return load;
}

void SceneManager::Update()
{
    if (!mPending)
        return;
    // This copy keeps the load alive once mPending is reset.
    const auto load = mPending;
    Step(*load, load->mAsync ? mNodesPerFrame : std::numeric_limits<std::size_t>::max());
    if (load->mProgress >= kBuiltProgress && load->mAllowActivation && mPending == load) {
        // Cleared before Activate, so a load that a hook requests during activation stays pending
        // for a later Update.
        mPending.reset();
        Activate(*load);
    }
}

void SceneManager::Fetch(SceneLoad& load)
{
    load.mFetched = true;
    load.mJson = mApp.Resources().Json("Scenes/" + load.mName);
    if (!load.mJson)
        return; // the resource store has logged it; the scene comes up empty
    const auto roots = load.mJson->find("roots");
    if (!load.mJson->is_object() || roots == load.mJson->end() || !roots->is_array()) {
        load.mReport.AddError("Scenes/" + load.mName + ": expected {\"roots\": [...]}");
        load.mJson.reset();
        return;
    }
    for (const auto& node : *roots)
        load.mTotalNodes += TemplateFactory::CountNodes(node);
}

void SceneManager::Step(SceneLoad& load, std::size_t budget)
{
    if (load.mDone || load.mProgress >= kBuiltProgress)
        return;
    if (!load.mFetched) {
        Fetch(load);
        // An async load spends its first step on fetching alone and starts building on the next
        // Update.
        if (load.mAsync && load.mJson && load.mTotalNodes > 0) {
            load.mProgress = kFetchedProgress; // the rest over the next frames
            return;
        }
    }
    std::size_t built = 0;
    if (load.mJson) {
        const auto& roots = load.mJson->at("roots");
        std::string source = "Scenes/" + load.mName;
        // Roots are built whole, so the budget can be overrun: with 200, roots of 150 and 120
        // nodes both go in, 270 in all. The built == 0 test guarantees progress when a root
        // exceeds the budget.
        while (load.mNextRoot < roots.size() && (built == 0 || built < budget)) {
            const auto& node = roots[load.mNextRoot++];
            load.mRoots.push_back(mApp.Templates().Build(node, source, load.mReport));
            const std::size_t count = TemplateFactory::CountNodes(node);
            built += count;
            load.mBuiltNodes += count;
        }
        if (load.mNextRoot < roots.size()) {
            const float share = static_cast<float>(load.mBuiltNodes) / static_cast<float>(load.mTotalNodes);
            // With 100 of 400 nodes built this is 0.05 + 0.85 * 0.25 = 0.2625.
            load.mProgress = kFetchedProgress + (kBuiltProgress - kFetchedProgress) * share;
            // Reaching kBuiltProgress would end building, so rounding must not get there while
            // roots remain.
            if (load.mProgress >= kBuiltProgress)
                load.mProgress = kBuiltProgress - 0.01f;
            return;
        }
    }
    // Also reached without JSON, which lets a failed load activate as an empty scene.
    load.mProgress = kBuiltProgress;
}

void SceneManager::Activate(SceneLoad& load)
{
    ObjectTree& tree = mApp.Objects();
    tree.DestroySceneObjects();
    tree.FlushDestroyed();
    mActive = load.mName;
    // Every root is attached before the first is awakened, so hooks run with the whole scene in
    // the tree. Handles are used because a hook may destroy a root still waiting its turn.
    std::vector<Handle<GameObject>> roots;
    for (auto& root : load.mRoots)
        roots.emplace_back(&tree.Attach(std::move(root), nullptr));
    load.mRoots.clear();
    for (const auto& root : roots)
        if (GameObject* alive = root.Get())
            tree.Awaken(*alive, &load.mReport);
    // Logged after awakening, which can add lines to the report.
    for (const auto& line : load.mReport.Lines())
        spdlog::warn("{}", line);
    load.mProgress = 1.f;
    load.mDone = true;
    mLastReport = load.mReport;
    spdlog::info("Scene \"{}\" is active", mActive);
}

} // namespace engine
