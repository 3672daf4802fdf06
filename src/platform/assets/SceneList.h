#pragma once
// The build's scenes in build-index order, read from a record asset such as
// "Scenes/SceneList": {"scenes": ["Scenes/Loader", "Scenes/Game"]}. Each entry is a prefab
// whose root's children become the scene's top-level nodes.
#include <vector>

#include "platform/assets/AssetRef.h"
#include "platform/core/Node.h"

namespace platform {

struct SceneList {
    std::vector<AssetRef<Node>> scenes;

    void Reflect(FieldVisitor& v) { v("scenes", scenes); }
};

}  // namespace platform
