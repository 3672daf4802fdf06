/*
 * Steps through the finish cameras with one index shared by both lists, switching the current node
 * off before another goes on. Initialize must come first, since it alone turns on camera 0.
 */
#include "finish/FinishCamerasController.h"

#include "platform/core/Node.h"

namespace game {

void FinishCamerasController::SetActive(const std::vector<platform::Node*>& list, int index,
                                        bool active) {
    // A list authored shorter than the route has stages changes nothing past its end.
    if (index < 0 || index >= static_cast<int>(list.size()) || !list[index])
        return;
    list[index]->SetActive(active);
}

void FinishCamerasController::Initialize() {
    _currentIndex = 0;
    SetActive(_cameras, 0, true);
}

void FinishCamerasController::SetNext() {
    SetActive(_cameras, _currentIndex, false);
    // With 3 cameras the index stops at 2; a further call only switches camera 2 off.
    if (_currentIndex + 1 < static_cast<int>(_cameras.size())) {
        ++_currentIndex;
        SetActive(_cameras, _currentIndex, true);
    }
}

void FinishCamerasController::EnableEndCamera() {
    // The index stays put, so the end camera matches the last stage reached.
    SetActive(_cameras, _currentIndex, false);
    SetActive(_endCameras, _currentIndex, true);
}

void FinishCamerasController::Reflect(platform::FieldVisitor& v) {
    v("_cameras", _cameras);
    v("_endCameras", _endCameras);
}

}  // namespace game
