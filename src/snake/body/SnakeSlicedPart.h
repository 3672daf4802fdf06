#pragma once
// The piece of body left behind when a snake is cut: a copy of the rings from the cut to the
// tail of the last uploaded body mesh, stitched and capped exactly as the live tube is, on
// a new scene object beside the snake. The piece has no physics and stays until its level
// goes.
#include <memory>
#include <string>

namespace platform {
class Mesh;
class MeshRenderer;
class Node;
}  // namespace platform

namespace game {

class SnakeSlicedPart {
public:
    // Rings [startIndex, startIndex + count) of `body`, whose rings have `ringSize` points.
    // Rings the body does not have are left out; null when none is left. The vertices stay
    // in the body's frame (the snake root's).
    static std::shared_ptr<platform::Mesh> GetMeshPart(const platform::Mesh& body, int ringSize,
                                                       int startIndex, int count);

    // A new object named `name` under the snake root's parent, at the root's world position
    // with no rotation (so the part's vertices land where the body drew them), drawing `part`
    // with the body renderer's materials.
    static platform::Node& Spawn(const std::string& name, platform::Node& snake,
                                 const platform::MeshRenderer& bodyRenderer,
                                 std::shared_ptr<platform::Mesh> part);
};

}  // namespace game
