#pragma once
// The chest on the last platform: Activate sets its animator's "Open" trigger and, once the
// opening animation has had its time, raises OnChestOpened.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

namespace platform {
class Animator;
}

namespace game {

class FinishChestController : public platform::ComponentT<FinishChestController> {
public:
    static constexpr const char* kTypeName = "FinishChestController";
    static constexpr const char* OPEN_TRIGGER_KEY = "Open";

    platform::Animator* _animator = nullptr;
    float _animationDuration = 0.5f;

    // The opening animation has played (no game rule listens; sound may).
    platform::Event<> OnChestOpened;

    FinishChestController() = default;
    FinishChestController(const FinishChestController& other)
        : ComponentT(other),
          _animator(other._animator),
          _animationDuration(other._animationDuration) {}

    void Activate();
    bool IsActivated() const { return _isActivated; }

    void Reflect(platform::FieldVisitor& v) override;

private:
    platform::Routine Open();

    bool _isActivated = false;
};

}  // namespace game
