#pragma once
// A gate across the track: its trigger volume (layer InteractiveItems), its label and its
// disappearing parts, around the ScaleTrigger that holds the operation. The label shows the
// authored operation and operand ("×2") and is written once when the gate wakes; a pass
// applies the operation to the snake's level, disables the volume and shrinks the parts away.
//
// The gate may carry one look for positive and one for negative operations (`_positiveLook`,
// `_negativeLook`): the one that fits the operation is shown, so a level sets only the
// operation and the operand.
#include <string>

#include "platform/core/Component.h"
#include "snake/control/ScaleTrigger.h"

namespace platform {
class Collider;
class Node;
class UIText;
}  // namespace platform

namespace game {

class DisableWithScale;
class SnakeLevel;

class TriggersSequence : public platform::ComponentT<TriggersSequence> {
public:
    static constexpr const char* kTypeName = "TriggersSequence";

    // Unset references are looked up on the gate's own node when it wakes (the volume, the
    // trigger, the shrinking); the label must be authored.
    platform::Collider* _collider = nullptr;
    platform::UIText* _levelText = nullptr;
    DisableWithScale* _disableWithScale = nullptr;
    ScaleTrigger* _scaleTrigger = nullptr;
    platform::Node* _positiveLook = nullptr;
    platform::Node* _negativeLook = nullptr;

    bool IsNegateEffect() const;

    // The snake passes the gate: the trigger is bound to `level` and applied at once, the volume
    // is disabled and the parts start shrinking. A gate already passed does nothing.
    void Execute(SnakeLevel& level);

    // The other gate of a choice was taken: the volume goes off, the gate stays in view.
    void Close();

    // The label for an operation and its operand: "+3", "-2", "×2", "÷2". Throws DataError for
    // None.
    static std::string LevelText(TriggerType type, int operand);

    void Reflect(platform::FieldVisitor& v) override;
    void Awake() override;

private:
    // Fills the references left unset; throws DataError for the required ones.
    void Bind();
    [[noreturn]] void Fail(const char* field, const std::string& problem) const;
};

}  // namespace game
