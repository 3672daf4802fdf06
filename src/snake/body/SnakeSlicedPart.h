#pragma once
// The piece of body left behind when a snake is cut: a copy of the rings from the cut to the
// tail of the last uploaded body mesh, stitched and capped exactly as the live tube is, on
// a scene object beside the snake. The piece has no physics and stays until its level
// goes.
//
// Pieces are made before play where they can be: spares, inactive objects under the snake
// root's parent whose meshes have room for the longest body, so that a cut in play only
// copies rings into one and switches it on. A cut that finds no spare makes a new piece.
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
    // What a spare is called until a cut takes it.
    static constexpr const char* SPARE_NAME = "SlicedPart (spare)";

    // Rings [startIndex, startIndex + count) of `body`, whose rings have `ringSize` points.
    // Rings the body does not have are left out; null when none is left. The vertices stay
    // in the body's frame (the snake root's).
    static std::shared_ptr<platform::Mesh> GetMeshPart(const platform::Mesh& body, int ringSize,
                                                       int startIndex, int count);
    // The same into `part`, whose arrays are reused (nothing is allocated while they have
    // room). False, with `part` left as it was, when no ring is left.
    static bool FillMeshPart(const platform::Mesh& body, int ringSize, int startIndex, int count,
                             platform::Mesh& part);

    // A new object named `name` under the snake root's parent, at the root's world position
    // with no rotation (so the part's vertices land where the body drew them), drawing `part`
    // with the body renderer's materials.
    static platform::Node& Spawn(const std::string& name, platform::Node& snake,
                                 const platform::MeshRenderer& bodyRenderer,
                                 std::shared_ptr<platform::Mesh> part);

    // Adds `count` spares under the snake root's parent, each with room for `rings` rings of
    // `ringSize` points and the body renderer's material slots. Nothing for a snake with no
    // parent or outside a scene.
    static void AddSpares(platform::Node& snake, const platform::MeshRenderer& bodyRenderer,
                          int count, int ringSize, int rings);
    // The spares under `parent` that no cut has taken.
    static int SpareCount(const platform::Node& parent);
    // A cut with a spare under the snake root's parent: rings [startIndex, startIndex + count)
    // of `body` go into the spare, which becomes the piece named `name`, placed and drawn as
    // Spawn's. Null, with every spare left as it was, when there is no spare or no ring left.
    static platform::Node* TakeSpare(const std::string& name, platform::Node& snake,
                                     const platform::MeshRenderer& bodyRenderer,
                                     const platform::Mesh& body, int ringSize, int startIndex,
                                     int count);
};

}  // namespace game
