#pragma once
// The hat on a snake's head: at most one instance of a hat template under the head's mount
// point. Mounting replaces whatever the mount holds; removal is the scene's deferred destroy,
// so a replaced hat is skipped at once and gone at the end of the frame.
#include <cstddef>

namespace platform {
class Node;
}

namespace game {

class SnakeHatMount {
public:
    // Removes the current hat, then puts a copy of the template under the mount point and
    // returns it. The mount must be in a scene (InvalidOperationError otherwise).
    static platform::Node& Mount(platform::Node& mountPoint, const platform::Node& hatTemplate);
    // The same with a copy made earlier and kept switched off in the scene (a hat taken in play:
    // copying a tree allocates). The copy keeps its local pose, as a fresh one would have it,
    // and is switched on unless its template was authored off.
    static platform::Node& MountMade(platform::Node& mountPoint, platform::Node& hat, bool active);
    // Room on the mount point for a hat put on while the worn one is still on its way out.
    static constexpr std::size_t CHILDREN_RESERVED = 4;
    // Destroys every child of the mount point.
    static void Remove(platform::Node& mountPoint);
    // The hat being worn (the last child not on its way out), null when there is none.
    static platform::Node* Current(const platform::Node& mountPoint);
};

}  // namespace game
