#pragma once
// Deep copy of a node tree: nodes (name, layer, active flag, local transform), components with
// every field (Component::Clone), and children in order; nodes and components already marked
// for destruction are left out. Node and component references that point inside the original
// tree are re-pointed to the matching place in the copy before the copy is returned, so the
// copy's components see their own tree from their first callback on; references outside stay
// as they are. Scene::Instantiate and the prefab loader both copy through this.
#include <memory>

#include "platform/core/Node.h"

namespace platform {

// The copy is detached (no parent, no scene). A tree deeper than DataLimits::kMaxNodeDepth is
// refused with a DataError naming its root: every walk over a tree is a recursion.
std::unique_ptr<Node> CopyTree(const Node& original);

// Levels of the tree under `root`, the root counting as 1, found without recursion.
int TreeHeight(const Node& root);

}  // namespace platform
