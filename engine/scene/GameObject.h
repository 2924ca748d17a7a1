#pragma once

#include "engine/scene/ComponentCast.h"
#include "engine/scene/DrawnRange.h"
#include "engine/scene/LayoutScan.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RectTransform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Application;
class Component;
class ObjectTree;

// A node of the object tree: a name, an own active flag, a parent, ordered children (later ones
// draw on top), components and a RectTransform. Created through ObjectTree::CreateObject or
// CreateChild; owned by its parent (or by the tree for a root). Destroy() marks it; the tree frees
// it and its children at the end of the frame.
class GameObject {
public:
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    // Names from the scene root, joined by "/".
    std::string Path() const;

    bool ActiveSelf() const { return mActiveSelf; }
    bool ActiveInHierarchy() const { return mActiveInHierarchy; }
    void SetActive(bool active);

    GameObject* Parent() const { return mParent; }
    // Moves the object under `parent` (nullptr: a root) at `index` (-1: last). Its local transform
    // values are kept. Refused (false) when `parent` is this object or one of its descendants.
    bool SetParent(GameObject* parent, int index = -1);
    std::size_t ChildCount() const { return mChildren.size(); }
    GameObject& Child(std::size_t index) const { return *mChildren.at(index); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    GameObject& CreateChild(std::string name);
    // The descendant at a relative path of child names ("Panel/buttonBuy"); the first match wins
    // where names repeat. "" is this object.
    GameObject* FindChild(std::string_view path) const;
    // The first descendant (depth first) with that name.
    GameObject* FindDescendant(std::string_view name) const;

    // Adds a component; its hooks run at once (OnCreated, then OnEnabled if live).
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    // Takes a component made elsewhere (the registry); hooks as AddComponent.
    Component& AddComponent(std::unique_ptr<Component> component);
    // The first component of type T (or derived from it), none if there is none.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object's or the first descendant's (depth first) component of type T.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    std::size_t ComponentCount() const { return mComponents.size(); }
    Component& ComponentAt(std::size_t index) const { return *mComponents.at(index); }

    RectTransform& Transform() { return mTransform; }
    const RectTransform& Transform() const { return mTransform; }

    void Destroy();
    bool IsDestroying() const { return mDestroying; }

    // Survives scene changes. A child is first moved to the root level (keeping its local values).
    void KeepAcrossScenes();
    bool KeptAcrossScenes() const { return mKeep; }

    ObjectTree& Tree() const { return mTree; }
    Application& App() const;
    std::weak_ptr<const void> WeakToken() const { return mLife.Watch(); }

    // The generation of the last change marked in this object or below it (ChangeMark::Touch).
    std::uint64_t ChangedIn() const { return mChangedIn; }
    // Kept by the draw pass.
    DrawnRange& Drawn() { return mDrawn; }
    const DrawnRange& Drawn() const { return mDrawn; }
    // Kept by the layout pass.
    LayoutScan& Layouts() { return mLayouts; }

private:
    friend class ChangeMark;
    friend class ObjectTree;
    GameObject(ObjectTree& tree, std::string name);

    std::vector<std::unique_ptr<GameObject>>& Siblings() const;
    void RefreshActive();

    LifeToken mLife;
    ObjectTree& mTree;
    std::string mName;
    GameObject* mParent = nullptr;
    std::vector<std::unique_ptr<GameObject>> mChildren;
    std::vector<std::unique_ptr<Component>> mComponents;
    RectTransform mTransform{*this};
    bool mActiveSelf = true;
    bool mActiveInHierarchy = true;
    bool mAwake = true;        // false while a template is being built: hooks wait
    bool mDestroying = false;
    bool mKeep = false;
    std::uint64_t mChangedIn = 0;
    DrawnRange mDrawn;
    LayoutScan mLayouts;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args)
{
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    AddComponent(std::unique_ptr<Component>(std::move(component)));
    return ref;
}

template <class T>
T* GameObject::GetComponent() const
{
    for (const auto& c : mComponents)
        if (auto* t = ComponentCast<T>(*c))
            return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const
{
    std::vector<T*> found;
    for (const auto& c : mComponents)
        if (auto* t = ComponentCast<T>(*c))
            found.push_back(t);
    return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const
{
    if (!includeInactive && !mActiveInHierarchy)
        return nullptr;
    if (T* own = GetComponent<T>())
        return own;
    for (const auto& child : mChildren)
        if (T* found = child->GetComponentInChildren<T>(includeInactive))
            return found;
    return nullptr;
}

} // namespace engine
