#pragma once
// The hat on a snake's head: at most one instance of a hat template under the head's mount
// point. Mounting replaces whatever the mount holds; removal is the scene's deferred destroy,
// so a replaced hat is skipped at once and gone at the end of the frame.
namespace platform {
class Node;
}

namespace game {

class SnakeHatMount {
public:
    // Removes the current hat, then puts a copy of the template under the mount point and
    // returns it. The mount must be in a scene (InvalidOperationError otherwise).
    static platform::Node& Mount(platform::Node& mountPoint, const platform::Node& hatTemplate);
    // Destroys every child of the mount point.
    static void Remove(platform::Node& mountPoint);
    // The hat being worn (the last child not on its way out), null when there is none.
    static platform::Node* Current(const platform::Node& mountPoint);
};

}  // namespace game
