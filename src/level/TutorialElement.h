#pragma once
// A volume along a tutorial level that marks one tutorial step: the step starts when the
// player's snake enters it and is finished when the snake leaves it. Each element finishes
// once; after that it no longer listens to its volume.
#include "level/TutorialType.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace platform {
class Collider;
}

namespace game {

class CollisionHandler;

class TutorialElement : public platform::ComponentT<TutorialElement> {
public:
    static constexpr const char* kTypeName = "TutorialElement";

    TutorialElement() = default;
    TutorialElement(const TutorialElement& other);

    platform::Event<> OnStepFinished;
    platform::Event<> OnStepStarted;

    int _step = 0;
    TutorialType _type = TutorialType::None;
    // The volume's relay; its own node's when not authored.
    CollisionHandler* _collisionHandler = nullptr;

    int Step() const { return _step; }
    TutorialType Type() const { return _type; }
    bool IsFinished() const { return _isFinished; }

    void Reflect(platform::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe();
    void Unsubscribe();
    void OnEnter_Handler(platform::Collider& other);
    void OnExit_Handler(platform::Collider& other);

    bool _isFinished = false;
    platform::EventToken _enterToken = 0;
    platform::EventToken _exitToken = 0;
};

}  // namespace game
