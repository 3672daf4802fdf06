/*
 * Ties a gate's label, looks and trigger volume to the ScaleTrigger that does the arithmetic.
 * Awake resolves the references, writes the label and picks the look; Execute applies the
 * operation once, shuts the gate and tells the GateChoice on the parent node, if there is one.
 * Close shuts the gate without applying anything. Awake, Execute and Close each begin with Bind,
 * so they do not depend on which of them runs first.
 */
#include "snake/control/TriggersSequence.h"

#include <fmt/format.h>

#include "level/DisableWithScale.h"
#include "platform/assets/JsonReader.h"
#include "platform/core/Errors.h"
#include "platform/core/Node.h"
#include "platform/physics/Collider.h"
#include "platform/ui/UIText.h"
#include "snake/control/GateChoice.h"

namespace game {

std::string TriggersSequence::LevelText(TriggerType type, int operand) {
    const char* sign = nullptr;
    switch (type) {
        case TriggerType::Add:
            sign = "+";
            break;
        case TriggerType::Subtract:
            sign = "-";
            break;
        case TriggerType::Multiply:
            sign = "\u00d7";
            break;
        case TriggerType::Divide:
            sign = "\u00f7";
            break;
        case TriggerType::None:
            throw platform::DataError("a gate with the operation None has no label");
    }
    return sign + std::to_string(operand);
}

void TriggersSequence::Reflect(platform::FieldVisitor& v) {
    v("_collider", _collider);
    v("_levelText", _levelText);
    v("_disableWithScale", _disableWithScale);
    v("_scaleTrigger", _scaleTrigger);
    v("_positiveLook", _positiveLook);
    v("_negativeLook", _negativeLook);
}

// The node is tested first so that a component not yet attached to one still gets a readable
// error, with an empty path.
void TriggersSequence::Fail(const char* field, const std::string& problem) const {
    const platform::DataLocation where{{}, node() ? GetNode().Path() : std::string(), kTypeName};
    throw platform::DataError(where.Describe(fmt::format("field \"{}\": {}", field, problem)));
}

// Fills only null references, so authored ones win and repeated calls cost little. The shrinking
// part may stay null; its user checks for that.
void TriggersSequence::Bind() {
    platform::Node& self = GetNode();
    if (!_scaleTrigger)
        _scaleTrigger = self.GetComponent<ScaleTrigger>();
    if (!_scaleTrigger)
        Fail("_scaleTrigger", "a gate needs a ScaleTrigger (none is set and none is on the node)");
    if (!_collider)
        _collider = self.GetComponent<platform::Collider>();
    if (!_collider)
        Fail("_collider", "a gate needs its trigger volume (none is set and none is on the node)");
    if (!_disableWithScale)
        _disableWithScale = self.GetComponent<DisableWithScale>();
}

void TriggersSequence::Awake() {
    Bind();
    // A bad operation has no label; the trigger reports it when it wakes.
    if (!_scaleTrigger->IsAuthoredValid())
        return;
    if (!_levelText)
        Fail("_levelText", "a gate needs its label (a UIText)");
    // The authored operand, never the change it makes: a ×2 gate reads ×2 at any level.
    _levelText->SetText(LevelText(_scaleTrigger->Type(), _scaleTrigger->LevelToAdd()));
    // Either look may be missing; a gate with only one simply shows or hides that one.
    const bool negative = _scaleTrigger->IsNegateGates();
    if (_positiveLook)
        _positiveLook->SetActive(!negative);
    if (_negativeLook)
        _negativeLook->SetActive(negative);
}

// Being const, it cannot store what it finds, so it looks the trigger up locally when Bind has not
// run yet.
bool TriggersSequence::IsNegateEffect() const {
    const ScaleTrigger* trigger =
        _scaleTrigger ? _scaleTrigger : GetNode().GetComponent<ScaleTrigger>();
    if (!trigger)
        throw platform::NullReferenceError("TriggersSequence on " + GetNode().Path() +
                                           ": no ScaleTrigger");
    return trigger->IsNegateGates();
}

void TriggersSequence::Execute(SnakeLevel& level) {
    Bind();
    // Tested before anything else is touched, since a second pass would change the level again and
    // notify the choice twice.
    if (_scaleTrigger->IsUsed())
        return;
    // The trigger needs the snake's level before Execute can apply the operation to it.
    _scaleTrigger->Init(level);
    _scaleTrigger->Execute(false, false);
    // The gate cannot be touched again.
    _collider->SetEnabled(false);
    if (_disableWithScale)
        _disableWithScale->StartScale();
    // Comes last, so the choice hears of the pass when this gate has already been applied and its
    // volume is off. A gate without a parent or a GateChoice ends here.
    platform::Node* parent = node()->Parent();
    if (GateChoice* choice = parent ? parent->GetComponent<GateChoice>() : nullptr)
        choice->Passed(*this);
}

// The ScaleTrigger is left untouched, so the gate is not marked as used: only the disabled volume
// keeps it from being passed.
void TriggersSequence::Close() {
    Bind();
    _collider->SetEnabled(false);
}

}  // namespace game
