#pragma once

#include <cstddef>

namespace engine {

class DrawList;
class ObjectTree;
class Painter;

// Lays out every live LayoutElement, children before parents.
void RunLayouts(ObjectTree& tree);
// Draws the active tree in hierarchy order: graphics of each object, then its children, inside
// the clips of clipping ancestors and with the opacity of canvas groups.
// `previous`, when given, is the frame the last DrawTree of this tree drew (and nothing has
// touched since): a subtree with no change marked since it was recorded, drawn under the same
// map, rect, clip and opacity, is copied from it instead of drawn again. Returns how many
// commands were copied.
std::size_t DrawTree(ObjectTree& tree, Painter& painter, const DrawList* previous = nullptr);

} // namespace engine
