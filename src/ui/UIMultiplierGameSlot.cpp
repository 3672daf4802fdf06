/*
 * Every frame the slot compares its distance to the selector with the game's limit, publishes its
 * Value when close enough, and moves its scale toward the size for that state; until Attach
 * supplies a game, Update does nothing.
 */
#include "ui/UIMultiplierGameSlot.h"

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "ui/MultiplyMiniGame.h"

namespace game {

void UIMultiplierGameSlot::Awake() {
    _rect = GetNode().GetComponent<platform::RectTransform>();
}

void UIMultiplierGameSlot::Attach(MultiplyMiniGame* game) {
    Minigame = game;
    if (SelectedState)
        SelectedState->SetActive(false);
}

void UIMultiplierGameSlot::Update() {
    if (!Minigame)
        return;
    platform::Node& node = GetNode();
    const float d = Minigame->DistanceToSelector(node.Position());
    _isSelected = d <= Minigame->SlotSelectedDistance;
    // A slot out of range writes nothing, so the game keeps the last value written while no slot
    // is selected.
    if (_isSelected)
        Minigame->CurrentMultiplierValue = Value;
    if (SelectedState && SelectedState->ActiveSelf() != _isSelected)
        SelectedState->SetActive(_isSelected);

    const float target = _isSelected ? SELECTED_SCALE : 1.0f;
    const glm::vec3 scale = node.LocalScale();
    const glm::vec3 goal(target);
    const glm::vec3 delta = goal - scale;
    const float step = SCALE_SPEED * platform::Time::DeltaTime();
    const float length = glm::length(delta);
    if (length <= 0.0f)
        return;
    // The step is measured along the 3D delta: 1.0 to 1.2 on three axes is about 0.346 long, so
    // growing takes about 0.087 s. The last step lands exactly on the goal.
    node.SetLocalScale(length <= step ? goal : scale + delta * (step / length));
}

void UIMultiplierGameSlot::Reflect(platform::FieldVisitor& v) {
    v("Value", Value);
    v("SelectedState", SelectedState);
}

}  // namespace game
