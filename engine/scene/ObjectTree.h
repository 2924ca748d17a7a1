#pragma once

#include "engine/scene/Handle.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Application;
class Component;
class GameObject;
class InstantiateReport;

// The application's objects: the roots (of the scene and the survivors of scene changes), the
// frame list of created components, and the queue of deferred destruction. Drives the hooks.
class ObjectTree {
public:
    explicit ObjectTree(Application& app);
    ~ObjectTree();
    ObjectTree(const ObjectTree&) = delete;
    ObjectTree& operator=(const ObjectTree&) = delete;

    Application& App() const { return mApp; }

    // A new object, a root when `parent` is null; active, at the end of the parent's children.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);

    std::size_t RootCount() const { return mRoots.size(); }
    GameObject& Root(std::size_t index) const;
    // The first object with that name anywhere in the tree, depth first from the first root.
    GameObject* FindByName(std::string_view name, bool activeOnly = false) const;
    // Names joined by "/" from a root ("Canvas/Board/Place0"); the first full match wins.
    GameObject* FindByPath(std::string_view path) const;

    // Marks every root that is not kept across scenes.
    void DestroySceneObjects();
    // Runs the deferred destruction now (the application does it at the end of every frame):
    // OnDisabled and OnDestroyed of everything marked, then frees it. Repeats while hooks mark more.
    void FlushDestroyed();
    // Destroys everything, survivors included (application teardown).
    void DestroyAll();

    // The passes of a frame (the application calls them in order) and the broadcasts.
    void RunStart();
    void RunFrame(float dt);
    void RunLateFrame(float dt);
    void DeliverFocus(bool focused);
    void DeliverQuit();

    // Template building: a detached object (in no list, hooks held back) that gets its hooks when
    // attached and awakened.
    std::unique_ptr<GameObject> CreateDetached(std::string name);
    GameObject& Attach(std::unique_ptr<GameObject> object, GameObject* parent, int index = -1);
    // Runs the held-back hooks below `root`: every OnCreated (with `report` collecting
    // unresolved references), then OnEnabled where live.
    void Awaken(GameObject& root, InstantiateReport* report);
    // The report of the instantiation in progress (null outside one).
    InstantiateReport* ActiveReport() const { return mActiveReport; }

    std::size_t CreatedComponentCount() const { return mFrameList.size() - mFreeSlots; }

private:
    friend class GameObject;
    friend class Component;
    friend class ComponentDriver;

    void Register(Component& c);
    void Unregister(Component& c);
    void MarkDestroy(GameObject& object);
    void MarkDestroy(Component& component);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void CompactFrameList();
    template <class Fn>
    void ForEachCreated(Fn fn);

    Application& mApp;
    std::vector<Component*> mFrameList; // created components in creation order; null = freed slot
    std::size_t mFreeSlots = 0;
    int mIterating = 0;
    std::vector<Handle<GameObject>> mPendingObjects;
    std::vector<Handle<Component>> mPendingComponents;
    InstantiateReport* mActiveReport = nullptr;
    std::vector<std::unique_ptr<GameObject>> mRoots; // last: freed first, while the lists above live
};

} // namespace engine
