#pragma once
// Writes a node tree in the prefab format that PrefabLoader reads (see PrefabLoader.h), for
// tools that author levels and for round-trip checks. Nested instances are written out in
// full (the tree does not remember where its nodes came from); properties equal to their
// defaults are left out, every component field is written.
#include <nlohmann/json.hpp>

#include "platform/core/Node.h"

namespace platform {

class PrefabWriter {
public:
    // References are written relative to `root`, the node that becomes the file's root.
    static nlohmann::json Write(const Node& root);

private:
    static nlohmann::json WriteNode(const Node& node, const Node& root);
};

}  // namespace platform
