#include "engine/scene/NodeQuery.h"

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"

#include <vector>

namespace engine {

namespace {

// An empty part is kept: "a/" gives "a" and "", and "" gives one empty part, because the loop
// still runs when start equals the size.
std::vector<std::string_view> Split(std::string_view path)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// Compares from the last part upwards through the parents; running out of parents before parts is
// a mismatch.
bool EndsWith(const GameObject& object, const std::vector<std::string_view>& parts)
{
    const GameObject* current = &object;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (current == nullptr || current->Name() != *it)
            return false;
        current = current->Parent();
    }
    return true;
}

// A node that fails the predicate does not cut off its children; they are still tested.
template <class Pred>
GameObject* FirstDepthFirst(GameObject& object, const Pred& pred)
{
    if (pred(object))
        return &object;
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (GameObject* found = FirstDepthFirst(object.Child(i), pred))
            return found;
    return nullptr;
}

template <class Pred>
GameObject* FirstInTree(const ObjectTree& tree, const Pred& pred)
{
    for (std::size_t i = 0; i < tree.RootCount(); ++i)
        if (GameObject* found = FirstDepthFirst(tree.Root(i), pred))
            return found;
    return nullptr;
}

} // namespace

GameObject* FindNode(const ObjectTree& tree, std::string_view path)
{
    if (path.empty())
        return nullptr;
    // Only this form demands an active node; the plain path below also finds inactive ones.
    if (path.starts_with("**/")) {
        const auto parts = Split(path.substr(3));
        return FirstInTree(tree, [&](const GameObject& o) { return o.ActiveInHierarchy() && EndsWith(o, parts); });
    }
    return tree.FindByPath(path);
}

GameObject* FindNodeByText(const ObjectTree& tree, std::string_view text, const VisibilityTest& visible)
{
    return FirstInTree(tree, [&](const GameObject& o) {
        if (!visible(o))
            return false;
        const auto shown = DisplayedText(o);
        return shown && *shown == text;
    });
}

std::optional<std::string> DisplayedText(const GameObject& object)
{
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
        if (auto text = object.ComponentAt(i).DisplayedText())
            return text;
    return std::nullopt;
}

// The first component that gives an answer decides, even when that answer is false.
std::optional<bool> Interactable(const GameObject& object)
{
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
        if (auto interactable = object.ComponentAt(i).Interactable())
            return interactable;
    return std::nullopt;
}

} // namespace engine
