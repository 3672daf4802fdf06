#pragma once
// Whatever shows the tutorial hints (in play, the gameplay panel).
#include "level/TutorialType.h"

namespace game {

class ITutorialScreen {
public:
    virtual ~ITutorialScreen() = default;
    virtual void ShowTutorialStep(TutorialType type) = 0;
    virtual void HideCurrent() = 0;
    // A hint is shown.
    virtual bool IsCurrentTutorialStepActive() const = 0;
};

}  // namespace game
