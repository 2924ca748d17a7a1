/*
 * Owns the root objects, runs the frame passes over created components and carries out deferred
 * destruction. MarkDestroy sets a flag and queues a weak handle; FlushDestroyed later runs the
 * hooks, unlinks the target from its owner and frees it. The passes walk an array of raw pointers
 * in which removal nulls a slot instead of shifting the rest, and compaction waits until no pass
 * is running. Templates go through CreateDetached, Attach and Awaken in that order, so their hooks
 * start only once the whole subtree is in place.
 */
#include "engine/scene/ObjectTree.h"

#include "engine/scene/ChangeMark.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentDriver.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace engine {

namespace {

// Takes a parent-first snapshot as weak handles, so hooks run over it may change the tree or free
// entries.
void CollectSubtree(GameObject& object, std::vector<Handle<GameObject>>& objects,
                    std::vector<Handle<Component>>& components)
{
    objects.emplace_back(&object);
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
        components.emplace_back(&object.ComponentAt(i));
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        CollectSubtree(object.Child(i), objects, components);
}

GameObject* FindByNameBelow(GameObject& object, std::string_view name, bool activeOnly)
{
    // Nothing below an inactive object can be active in the hierarchy, so the whole branch is
    // skipped.
    if (activeOnly && !object.ActiveInHierarchy())
        return nullptr;
    if (object.Name() == name)
        return &object;
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (GameObject* found = FindByNameBelow(object.Child(i), name, activeOnly))
            return found;
    return nullptr;
}

} // namespace

ObjectTree::ObjectTree(Application& app) : mApp(app) {}

ObjectTree::~ObjectTree()
{
    // Done in the body, while every member is still alive for the hooks and for Unregister.
    DestroyAll();
}

GameObject& ObjectTree::CreateObject(std::string name, GameObject* parent)
{
    if (parent != nullptr)
        return parent->CreateChild(std::move(name));
    mRoots.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
    ChangeMark::Touch(nullptr);
    return *mRoots.back();
}

GameObject& ObjectTree::Root(std::size_t index) const
{
    return *mRoots.at(index);
}

GameObject* ObjectTree::FindByName(std::string_view name, bool activeOnly) const
{
    for (const auto& root : mRoots)
        if (GameObject* found = FindByNameBelow(*root, name, activeOnly))
            return found;
    return nullptr;
}

GameObject* ObjectTree::FindByPath(std::string_view path) const
{
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (const auto& root : mRoots) {
        if (root->Name() != first)
            continue;
        // For "Canvas" alone the rest is empty and FindChild returns the root itself. If the rest
        // is not found, a later root of the same name gets its turn.
        if (GameObject* found = root->FindChild(rest))
            return found;
    }
    return nullptr;
}

void ObjectTree::DestroySceneObjects()
{
    for (const auto& root : mRoots)
        if (!root->KeptAcrossScenes())
            MarkDestroy(*root);
}

void ObjectTree::DestroyAll()
{
    // Hooks may create objects while everything goes; repeat until nothing is left.
    for (int round = 0; round < 8 && (!mRoots.empty() || !mPendingComponents.empty()); ++round) {
        // Marking only queues and runs no hook, so mRoots cannot change under this loop.
        for (const auto& root : mRoots)
            MarkDestroy(*root);
        FlushDestroyed();
    }
    // Frees whatever is still there after eight rounds, the limit that keeps hooks which create
    // new objects each time from holding up teardown forever.
    mRoots.clear();
    ChangeMark::Touch(nullptr);
}

void ObjectTree::MarkDestroy(GameObject& object)
{
    // An object enters the queue once, however often it is marked. Its children are flagged later,
    // in DestroyNow.
    if (object.mDestroying)
        return;
    object.mDestroying = true;
    mPendingObjects.emplace_back(&object);
}

void ObjectTree::MarkDestroy(Component& component)
{
    if (component.mDestroying)
        return;
    component.mDestroying = true;
    mPendingComponents.emplace_back(&component);
}

void ObjectTree::FlushDestroyed()
{
    while (!mPendingObjects.empty() || !mPendingComponents.empty()) {
        // The queue is moved to a local because hooks may mark more while it is walked; those land
        // in the emptied member and the outer loop picks them up. Objects go first, and a queued
        // component freed with its object then reads as null.
        const auto objects = std::move(mPendingObjects);
        mPendingObjects.clear();
        for (const auto& handle : objects)
            if (GameObject* object = handle.Get())
                DestroyNow(*object);
        const auto components = std::move(mPendingComponents);
        mPendingComponents.clear();
        for (const auto& handle : components)
            if (Component* component = handle.Get())
                DestroyComponentNow(*component);
    }
    // Compacts when more than 64 slots, and more than half of the list, are free: with 200
    // entries, 101 free slots trigger it and 100 do not. Moving entries during a pass would make
    // its index loop skip components or run past the end.
    if (mIterating == 0 && mFreeSlots > 64 && mFreeSlots * 2 > mFrameList.size())
        CompactFrameList();
}

void ObjectTree::DestroyNow(GameObject& object)
{
    const Handle<GameObject> target(&object);
    std::vector<Handle<GameObject>> objects;
    std::vector<Handle<Component>> components;
    CollectSubtree(object, objects, components);
    // The whole subtree is flagged before the first hook runs, so a component that a hook adds to
    // one of these objects is not created, and marking one again does nothing.
    for (const auto& o : objects)
        if (GameObject* alive = o.Get())
            alive->mDestroying = true;
    for (const auto& c : components)
        if (Component* alive = c.Get())
            alive->mDestroying = true;
    for (const auto& c : components)
        if (Component* alive = c.Get())
            ComponentDriver::Destroy(*alive);

    // Free it: take it out of its parent's children (or the roots), wherever the hooks left it.
    GameObject* alive = target.Get();
    if (alive == nullptr)
        return;
    auto& siblings = alive->Siblings();
    const auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == alive; });
    if (it == siblings.end())
        return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);
    // The object is already out of the list but still held by owned, so its parent can be read
    // here, before the reset.
    ChangeMark::Touch(alive->mParent);
    owned.reset();
}

void ObjectTree::DestroyComponentNow(Component& component)
{
    ComponentDriver::Destroy(component);
    GameObject& object = component.Object();
    auto& list = object.mComponents;
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    if (it == list.end())
        return;
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    ChangeMark::Touch(&object);
    // Once out of mComponents, the component is no longer reached by the destructor of GameObject,
    // so its slot is released here.
    Unregister(*owned);
    owned.reset();
}

void ObjectTree::Register(Component& c)
{
    c.mSlot = mFrameList.size();
    mFrameList.push_back(&c);
}

void ObjectTree::Unregister(Component& c)
{
    // The slot must still point at this component. Without the test, one that was never registered
    // or has already left could clear another's entry or count a free slot twice.
    if (c.mSlot < mFrameList.size() && mFrameList[c.mSlot] == &c) {
        mFrameList[c.mSlot] = nullptr;
        ++mFreeSlots;
    }
}

void ObjectTree::CompactFrameList()
{
    // Creation order is kept, but positions shift: in [A, null, B], B moves from slot 2 to 1, so
    // each stored slot is rewritten.
    std::erase(mFrameList, nullptr);
    for (std::size_t i = 0; i < mFrameList.size(); ++i)
        mFrameList[i]->mSlot = i;
    mFreeSlots = 0;
}

template <class Fn>
void ObjectTree::ForEachCreated(Fn fn)
{
    // Components created during the pass are appended and wait for the next frame.
    ++mIterating;
    const std::size_t count = mFrameList.size();
    // Entries are read by index because a hook can register components and make the vector
    // reallocate. A slot nulled earlier in the pass is skipped.
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = mFrameList[i])
            fn(*c);
    --mIterating;
}

void ObjectTree::RunStart()
{
    ForEachCreated([](Component& c) { ComponentDriver::Start(c); });
}

void ObjectTree::RunFrame(float dt)
{
    ForEachCreated([dt](Component& c) { ComponentDriver::Frame(c, dt); });
}

void ObjectTree::RunLateFrame(float dt)
{
    ForEachCreated([dt](Component& c) { ComponentDriver::LateFrame(c, dt); });
}

void ObjectTree::DeliverFocus(bool focused)
{
    ForEachCreated([focused](Component& c) { ComponentDriver::Focus(c, focused); });
}

void ObjectTree::DeliverQuit()
{
    ForEachCreated([](Component& c) { ComponentDriver::Quit(c); });
}

std::unique_ptr<GameObject> ObjectTree::CreateDetached(std::string name)
{
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    // Must be set before components are added, or AddComponent would run their hooks at once.
    object->mAwake = false;
    return object;
}

GameObject& ObjectTree::Attach(std::unique_ptr<GameObject> object, GameObject* parent, int index)
{
    object->mParent = parent;
    auto& list = parent != nullptr ? parent->mChildren : mRoots;
    // With three entries, 1 inserts before the second, while 3, 5 and -1 all append.
    const auto at = index < 0 || static_cast<std::size_t>(index) > list.size() ? list.end() : list.begin() + index;
    GameObject& ref = **list.insert(at, std::move(object));
    // Drawn from now on as part of another parent: nothing recorded for it before is where it was.
    ref.mDrawn.valid = false;
    ChangeMark::Touch(parent);
    // Needs mParent set above. An awake object that was moved gets its hooks here; a template only
    // gets its flags and waits for Awaken.
    ref.RefreshActive();
    return ref;
}

void ObjectTree::Awaken(GameObject& root, InstantiateReport* report)
{
    std::vector<Handle<GameObject>> objects;
    std::vector<Handle<Component>> components;
    CollectSubtree(root, objects, components);
    // All objects wake before any hook runs, so components that hooks add below get their own
    // hooks from AddComponent; the snapshot does not hold them.
    for (const auto& o : objects)
        o->mAwake = true;
    // A hook may instantiate another template; restoring the outer report lets the interrupted
    // instantiation go on collecting into its own.
    InstantiateReport* outer = mActiveReport;
    mActiveReport = report;
    for (const auto& c : components)
        if (Component* alive = c.Get(); alive != nullptr && !alive->mDestroying)
            ComponentDriver::Create(*alive);
    mActiveReport = outer;
    // A second loop, so that no component of the snapshot is enabled here before the creation loop
    // has gone through all of them.
    for (const auto& c : components)
        if (Component* alive = c.Get())
            ComponentDriver::UpdateLive(*alive);
}

} // namespace engine
