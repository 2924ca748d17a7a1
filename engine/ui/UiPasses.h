#pragma once

namespace engine {

class ObjectTree;
class Painter;

// Lays out every live LayoutElement, children before parents.
void RunLayouts(ObjectTree& tree);
// Draws the active tree in hierarchy order: graphics of each object, then its children, inside
// the clips of clipping ancestors and with the opacity of canvas groups.
void DrawTree(ObjectTree& tree, Painter& painter);

} // namespace engine
