#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class ObjectTree;

using VisibilityTest = std::function<bool(const GameObject&)>;

// Node lookup for scripts and tests.
//   "Canvas/Board/Place0"  names from a scene root; the first full match wins
//   "**/Board/Place0"      the first node active in hierarchy whose path ends so (depth first)
GameObject* FindNode(const ObjectTree& tree, std::string_view path);
// The first visible node (depth first) whose component shows exactly `text`.
GameObject* FindNodeByText(const ObjectTree& tree, std::string_view text, const VisibilityTest& visible);
// What the object's components show (the first that shows something), none when nothing does.
std::optional<std::string> DisplayedText(const GameObject& object);
std::optional<bool> Interactable(const GameObject& object);

} // namespace engine
