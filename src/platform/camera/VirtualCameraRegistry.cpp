#include "platform/camera/VirtualCameraRegistry.h"

#include <algorithm>

#include "platform/camera/VirtualCamera.h"

namespace platform {

void VirtualCameraRegistry::Add(VirtualCamera* camera) {
    if (!Contains(camera))
        _cameras.push_back(camera);
}

void VirtualCameraRegistry::Remove(VirtualCamera* camera) {
    auto it = std::find(_cameras.begin(), _cameras.end(), camera);
    if (it != _cameras.end())
        _cameras.erase(it);
}

bool VirtualCameraRegistry::Contains(const VirtualCamera* camera) const {
    return std::find(_cameras.begin(), _cameras.end(), camera) != _cameras.end();
}

VirtualCamera* VirtualCameraRegistry::Best() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : _cameras) {
        // Destroyed this frame: gone from the picture before its OnDisable comes round.
        if (c->IsDestroyed())
            continue;
        if (!best || c->Priority > best->Priority ||
            (c->Priority == best->Priority && c->ActivationOrder() > best->ActivationOrder())) {
            best = c;
        }
    }
    return best;
}

}  // namespace platform
