#pragma once
// The chain of finish cameras: one virtual camera per climbing stage, and for each stage the
// camera shown after the snake turns back there. Activating a camera's object makes the view
// blend to it (the finish cameras outrank the level camera).
#include <vector>

#include "platform/core/Component.h"

namespace platform {
class Node;
}

namespace game {

class FinishCamerasController : public platform::ComponentT<FinishCamerasController> {
public:
    static constexpr const char* kTypeName = "FinishCamerasController";

    std::vector<platform::Node*> _cameras;
    std::vector<platform::Node*> _endCameras;

    FinishCamerasController() = default;
    FinishCamerasController(const FinishCamerasController& other)
        : ComponentT(other), _cameras(other._cameras), _endCameras(other._endCameras) {}

    // The first stage's camera.
    void Initialize();
    // The next stage's camera; past the end of the list no finish camera stays on.
    void SetNext();
    // The camera after turning back at the current stage.
    void EnableEndCamera();
    int CurrentIndex() const { return _currentIndex; }

    void Reflect(platform::FieldVisitor& v) override;

private:
    static void SetActive(const std::vector<platform::Node*>& list, int index, bool active);

    int _currentIndex = 0;
};

}  // namespace game
