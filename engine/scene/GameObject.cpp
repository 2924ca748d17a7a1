/*
 * Keeps a node's children, components, active flags and change marks in step. Each move starts
 * from Siblings(), the list that owns the node: the parent's children or the tree's roots.
 * SetParent takes the node out of that list and hands it to ObjectTree::Attach, which links it to
 * the new parent and refreshes the flags. Flag changes are written to the whole subtree before
 * ComponentDriver is called, and components are then reached through weak handles because hooks
 * may free them. Destroy only queues the node with the tree.
 */
#include "engine/scene/GameObject.h"

#include "engine/app/Application.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/ChangeMark.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentDriver.h"
#include "engine/scene/ObjectTree.h"

#include <algorithm>

namespace engine {

namespace {

// Parents come before their children. The copy lets a caller run hooks that add, move or free
// components without disturbing its loop.
void CollectComponents(GameObject& object, std::vector<Handle<Component>>& out)
{
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
        out.emplace_back(&object.ComponentAt(i));
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        CollectComponents(object.Child(i), out);
}

} // namespace

GameObject::GameObject(ObjectTree& tree, std::string name) : mTree(tree), mName(std::move(name)) {}

GameObject::~GameObject()
{
    // Normally their routines stopped when they were switched off; this covers components that
    // were added to an object already on its way out.
    for (const auto& c : mComponents) {
        if (c->mCreated)
            App().Routines().StopHost(*c);
        // The tree's frame list holds raw pointers, so the entry must be nulled before mComponents
        // frees the component.
        mTree.Unregister(*c);
    }
}

Application& GameObject::App() const
{
    return mTree.App();
}

std::string GameObject::Path() const
{
    std::string path = mName;
    for (const GameObject* p = mParent; p != nullptr; p = p->mParent)
        path = p->mName + "/" + path;
    return path;
}

void GameObject::SetActive(bool active)
{
    if (mActiveSelf == active)
        return;
    mActiveSelf = active;
    ChangeMark::Touch(this);
    RefreshActive();
}

void GameObject::RefreshActive()
{
    // First the flags of the whole subtree, then the hooks, so hooks see a consistent tree.
    struct Flags {
        static void Update(GameObject& o, bool parentActive)
        {
            o.mActiveInHierarchy = parentActive && o.mActiveSelf;
            for (const auto& child : o.mChildren)
                Update(*child, o.mActiveInHierarchy);
        }
    };
    // A root counts as having an active parent. A node switched on below an inactive one gets
    // false && true = false, and passes that false down.
    Flags::Update(*this, mParent == nullptr || mParent->mActiveInHierarchy);
    // In a template under construction only the flags change; ObjectTree::Awaken runs the hooks
    // later.
    if (!mAwake)
        return;
    std::vector<Handle<Component>> components;
    CollectComponents(*this, components);
    for (const auto& c : components)
        if (Component* alive = c.Get())
            ComponentDriver::UpdateLive(*alive);
}

std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() const
{
    return mParent != nullptr ? mParent->mChildren : mTree.mRoots;
}

bool GameObject::SetParent(GameObject* parent, int index)
{
    for (const GameObject* p = parent; p != nullptr; p = p->mParent)
        if (p == this)
            return false;
    auto& from = Siblings();
    const auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == this; });
    if (it == from.end())
        return false; // detached, still being built
    // Ownership moves out first, since erasing a filled entry would free this object. A given
    // index therefore counts without it: moving A to 2 in [A, B, C] inserts into [B, C] and gives
    // [B, C, A].
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    // The old parent is marked while mParent still names it; Attach overwrites the link and marks
    // the new one.
    ChangeMark::Touch(mParent);
    mTree.Attach(std::move(self), parent, index);
    return true;
}

int GameObject::SiblingIndex() const
{
    const auto& list = Siblings();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this)
            return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index)
{
    auto& list = Siblings();
    const int current = SiblingIndex();
    // A detached object is in no list. Leaving here also keeps the clamp range valid, as a list
    // that holds this object has last >= 0.
    if (current < 0)
        return;
    const int last = static_cast<int>(list.size()) - 1;
    const int target = std::clamp(index, 0, last);
    if (target == current)
        return;
    auto self = std::move(list[current]);
    list.erase(list.begin() + current);
    list.insert(list.begin() + target, std::move(self));
    ChangeMark::Touch(mParent);
}

GameObject& GameObject::CreateChild(std::string name)
{
    auto child = std::unique_ptr<GameObject>(new GameObject(mTree, std::move(name)));
    child->mParent = this;
    // Children of a template wait for Awaken too, so components added to them run no hooks yet.
    child->mAwake = mAwake;
    child->mActiveInHierarchy = mActiveInHierarchy;
    mChildren.push_back(std::move(child));
    ChangeMark::Touch(this);
    return *mChildren.back();
}

GameObject* GameObject::FindChild(std::string_view path) const
{
    if (path.empty())
        return const_cast<GameObject*>(this);
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (const auto& child : mChildren) {
        if (child->mName != first)
            continue;
        // A failed branch does not end the search: for "A/B" with two children named A, the second
        // is tried when the first has no B. The last name leaves an empty rest, which returns the
        // child itself.
        if (GameObject* found = child->FindChild(rest))
            return found;
    }
    return nullptr;
}

GameObject* GameObject::FindDescendant(std::string_view name) const
{
    for (const auto& child : mChildren) {
        if (child->mName == name)
            return child.get();
        if (GameObject* found = child->FindDescendant(name))
            return found;
    }
    return nullptr;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component)
{
    Component& ref = *component;
    ref.mObject = this;
    mComponents.push_back(std::move(component));
    ChangeMark::Touch(this);
    // The component is already linked and listed, so its hooks can find it through GetComponent.
    // The handle skips UpdateLive if it did not outlive Create.
    if (mAwake && !mDestroying) {
        const Handle<Component> handle(&ref);
        ComponentDriver::Create(ref);
        if (handle)
            ComponentDriver::UpdateLive(ref);
    }
    return ref;
}

void GameObject::Destroy()
{
    mTree.MarkDestroy(*this);
}

void GameObject::KeepAcrossScenes()
{
    // DestroySceneObjects checks the keep flag on roots alone, so on a child it would have no
    // effect.
    if (mParent != nullptr)
        SetParent(nullptr);
    mKeep = true;
}

} // namespace engine
