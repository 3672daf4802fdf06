#pragma once
// The celebration at the end of the finish: moved onto the column of the multiplier reached,
// turned to face along that point's forward axis, switched on, and its two main bursts
// restarted.
#include "platform/core/Component.h"

namespace platform {
class Node;
class ParticleSystem;
}  // namespace platform

namespace game {

class FinishCompleteFXController : public platform::ComponentT<FinishCompleteFXController> {
public:
    static constexpr const char* kTypeName = "FinishCompleteFXController";

    platform::ParticleSystem* _mainLeft = nullptr;
    platform::ParticleSystem* _mainRight = nullptr;
    platform::ParticleSystem* _left = nullptr;
    platform::ParticleSystem* _right = nullptr;

    FinishCompleteFXController() = default;
    FinishCompleteFXController(const FinishCompleteFXController& other)
        : ComponentT(other),
          _mainLeft(other._mainLeft),
          _mainRight(other._mainRight),
          _left(other._left),
          _right(other._right) {}

    void ActivateOn(platform::Node& point);

    void Reflect(platform::FieldVisitor& v) override;
};

}  // namespace game
