/*
 * Swaps what hangs under a snake head's mount point. Both mounting paths check the scene first,
 * then clear the mount, then attach the new hat. Nothing is stored here: the mount's child list is
 * the only state, and children already marked destroyed are passed over.
 */
#include "snake/body/SnakeHatMount.h"

#include <fmt/format.h>

#include "platform/core/Errors.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"

namespace game {

platform::Node& SnakeHatMount::Mount(platform::Node& mountPoint,
                                     const platform::Node& hatTemplate) {
    platform::Scene* scene = mountPoint.GetScene();
    if (!scene) {
        throw platform::InvalidOperationError(
            fmt::format("cannot mount hat {} on {}: the head is not in a scene", hatTemplate.Name(),
                        mountPoint.Path()));
    }
    // Runs after the check so that a failed mount leaves the old hat in place.
    Remove(mountPoint);
    return *scene->Instantiate(hatTemplate, &mountPoint);
}

platform::Node& SnakeHatMount::MountMade(platform::Node& mountPoint, platform::Node& hat,
                                         bool active) {
    if (!mountPoint.GetScene() || hat.GetScene() != mountPoint.GetScene()) {
        throw platform::InvalidOperationError(fmt::format(
            "cannot mount hat {} on {}: both must be in one scene", hat.Name(), mountPoint.Path()));
    }
    // The hat passed in must not already be under this mount point, or it would be destroyed here
    // with the rest.
    Remove(mountPoint);
    hat.SetParent(&mountPoint, false);
    hat.SetActive(active);
    return hat;
}

void SnakeHatMount::Remove(platform::Node& mountPoint) {
    platform::Scene* scene = mountPoint.GetScene();
    // Walks from the end because detaching shortens the list; the indices still to visit stay
    // valid.
    for (std::size_t i = mountPoint.ChildCount(); i-- > 0;) {
        platform::Node* child = mountPoint.Child(i);
        if (child->IsDestroyed())
            continue;
        if (scene) {
            scene->Destroy(child);
        } else {
            mountPoint.DetachChild(child);
        }
    }
}

platform::Node* SnakeHatMount::Current(const platform::Node& mountPoint) {
    for (std::size_t i = mountPoint.ChildCount(); i-- > 0;) {
        platform::Node* child = mountPoint.Child(i);
        if (!child->IsDestroyed())
            return child;
    }
    return nullptr;
}

}  // namespace game
